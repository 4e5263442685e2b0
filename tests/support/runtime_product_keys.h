#pragma once
// The C runtime's two product registrations under HKEY_CLASSES_ROOT, as one test's own world:
// both are removed when the object is made (a key an earlier run left behind would otherwise
// change what the test sees) and again at its end, together with the parent keys it saw missing.
// A test that finds a key there after all fails, naming it and what was tried (Removed).
//
// Removing them is only right inside the tests' private Wine prefix: on a real Windows machine it
// would unregister the machine's own C runtime. There the object refuses, before it touches
// anything (RefuseOutsideWine).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

// For changes to the registry that only the tests' own Wine prefix may take, since on a real
// Windows machine they would change the machine's own: there the test program refuses before it
// touches anything. It writes one line to the error output, "refused: these tests <change>, which
// only the tests' own Wine prefix may lose; this is not Wine", and ends with this exit code.
inline constexpr UINT kRefusedOutsideWineExitCode = 4;
[[noreturn]] inline void RefuseOutsideWine(const char* change) {
    const std::string line = std::string("refused: these tests ") + change +
                             ", which only the tests' own Wine prefix may lose; this is not Wine\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), kRefusedOutsideWineExitCode);
    for (;;) Sleep(INFINITE);
}

class RuntimeProductKeys {
public:
    static constexpr char kInstaller[] = "Installer";
    static constexpr char kProducts[] = "Installer\\Products";
    static constexpr char kFirst[] = "Installer\\Products\\6471EC68FFE9C9C3785518AE9830CA43";
    static constexpr char kSecond[] = "Installer\\Products\\6E815EB96CCE9A53884E7857C57002F0";
    static constexpr UINT kRefusedExitCode = kRefusedOutsideWineExitCode;

    RuntimeProductKeys() : RuntimeProductKeys(RunningUnderWine()) {}
    explicit RuntimeProductKeys(bool underWine) {
        if (!underWine) RefuseOutsideWine("remove the C runtime's product registration");
        hadInstaller_ = KeyExists(kInstaller);
        hadProducts_ = KeyExists(kProducts);
        RemoveBoth();
    }
    ~RuntimeProductKeys() {
        RemoveBoth();
        if (!hadProducts_) RegDeleteKeyA(HKEY_CLASSES_ROOT, kProducts);
        if (!hadInstaller_) RegDeleteKeyA(HKEY_CLASSES_ROOT, kInstaller);
    }
    RuntimeProductKeys(const RuntimeProductKeys&) = delete;
    RuntimeProductKeys& operator=(const RuntimeProductKeys&) = delete;

    static bool AnyThere() { return KeyExists(kFirst) || KeyExists(kSecond); }
    // Neither key is there; else the failure names each key still there and how its removal went.
    testing::AssertionResult Removed() const {
        if (!AnyThere()) return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "the runtime's product keys could not be removed:";
        for (const Removal& removal : removals_) {
            if (!KeyExists(removal.key)) continue;
            failure << "\n  HKEY_CLASSES_ROOT\\" << removal.key << " is still there; RegDeleteTreeA answered "
                    << removal.status;
        }
        return failure;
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
    struct Removal {
        const char* key;
        LSTATUS status;
    };

    void RemoveBoth() {
        removals_[0] = {kFirst, RegDeleteTreeA(HKEY_CLASSES_ROOT, kFirst)};
        removals_[1] = {kSecond, RegDeleteTreeA(HKEY_CLASSES_ROOT, kSecond)};
    }

    bool hadInstaller_ = false;
    bool hadProducts_ = false;
    Removal removals_[2] = {};
};
