#pragma once
// The C runtime's two product registrations under HKEY_CLASSES_ROOT, as one test's own world:
// both are removed when the object is made (a key an earlier run left behind would otherwise
// change what the test sees) and again at its end, together with the parent keys it saw missing.
// A test that finds a key there after all fails, naming it (Found).
#include <windows.h>

#include <string>

class RuntimeProductKeys {
public:
    static constexpr char kInstaller[] = "Installer";
    static constexpr char kProducts[] = "Installer\\Products";
    static constexpr char kFirst[] = "Installer\\Products\\6471EC68FFE9C9C3785518AE9830CA43";
    static constexpr char kSecond[] = "Installer\\Products\\6E815EB96CCE9A53884E7857C57002F0";

    RuntimeProductKeys() : hadInstaller_(KeyExists(kInstaller)), hadProducts_(KeyExists(kProducts)) { RemoveBoth(); }
    ~RuntimeProductKeys() {
        RemoveBoth();
        if (!hadProducts_) RegDeleteKeyA(HKEY_CLASSES_ROOT, kProducts);
        if (!hadInstaller_) RegDeleteKeyA(HKEY_CLASSES_ROOT, kInstaller);
    }
    RuntimeProductKeys(const RuntimeProductKeys&) = delete;
    RuntimeProductKeys& operator=(const RuntimeProductKeys&) = delete;

    static bool AnyThere() { return KeyExists(kFirst) || KeyExists(kSecond); }
    // What a test found registered although it removed it: the message of its failure.
    static std::string Found() {
        std::string found = "the runtime's product keys could not be removed:";
        for (const char* key : {kFirst, kSecond})
            if (KeyExists(key)) found += std::string(" HKEY_CLASSES_ROOT\\") + key;
        return found;
    }

    // Registers one product key, with or without its "ProductName" value.
    static bool Register(const char* key, bool withName = true) {
        HKEY product = nullptr;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &product, nullptr) !=
            ERROR_SUCCESS)
            return false;
        static constexpr char kName[] = "Microsoft Visual C++ 2005 Redistributable";
        const LSTATUS status = withName ? RegSetValueExA(product, "ProductName", 0, REG_SZ,
                                                         reinterpret_cast<const BYTE*>(kName), sizeof kName)
                                        : ERROR_SUCCESS;
        RegCloseKey(product);
        return status == ERROR_SUCCESS;
    }

    static bool KeyExists(const char* path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

private:
    static void RemoveBoth() {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kFirst);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kSecond);
    }

    bool hadInstaller_;
    bool hadProducts_;
};
