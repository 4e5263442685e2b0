#pragma once
// A private world for the installer's tests: application-data, temporary and program-files
// folders inside a scratch folder, named with spaces, parentheses, "&" and Chinese characters;
// the environment set so that the stand-ins the flow starts use them; the stand-ins' log; the
// runtime's product registrations removed again at the end; and SleepMs routed through a gate.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "app/installer_paths.h"
#include "platform/files.h"
#include "platform/threads.h"
#include "tests/support/test_support.h"

inline Text ReadTextFile(const Text& path) {
    const Bytes bytes = ReadFileBytes(path);
    return Text(bytes.begin(), bytes.end());
}

inline bool FolderExists(const Text& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class InstallWorld {
public:
    InstallWorld() {
        for (const Text& folder : {appDataParent, appData, temp, programFiles}) CreateDirectoryA(folder.c_str(), nullptr);
    }

    InstallerPaths Paths() const { return MakeInstallerPaths(appData, temp, programFiles); }
    Text Log() const { return ReadTextFile(logPath); }
    // Waits (pumping messages) until the log holds `text` `count` times.
    bool WaitForLog(const Text& text, DWORD timeoutMs, int count = 1) const {
        return PumpMessagesUntil([&] { return Occurrences(Log(), text) >= count; }, timeoutMs);
    }
    static int Occurrences(const Text& haystack, const Text& needle) {
        int found = 0;
        for (auto at = haystack.find(needle); at != Text::npos; at = haystack.find(needle, at + needle.size())) ++found;
        return found;
    }

    ScratchFolder scratch;
    Text appDataParent = scratch.File("用户 (x86) & Co");
    Text appData = appDataParent + "\\Application Data\\";
    Text temp = scratch.File("Temp & (1)\\");
    Text programFiles = scratch.File("Program Files (x86) & more");
    Text logPath = scratch.File("standins.log");

private:
    EnvironmentOverride programFilesVar_{"ProgramFiles", programFiles};
    EnvironmentOverride tempVar_{"TEMP", temp};
    EnvironmentOverride tmpVar_{"TMP", temp};
    EnvironmentOverride logVar_{"VERO_STANDIN_LOG", logPath};
};

// The runtime's two product registrations under HKEY_CLASSES_ROOT, removed again at the end
// together with the parent keys this object saw missing.
class RuntimeProductKeys {
public:
    static constexpr char kInstaller[] = "Installer";
    static constexpr char kProducts[] = "Installer\\Products";
    static constexpr char kFirst[] = "Installer\\Products\\6471EC68FFE9C9C3785518AE9830CA43";
    static constexpr char kSecond[] = "Installer\\Products\\6E815EB96CCE9A53884E7857C57002F0";

    RuntimeProductKeys() : hadInstaller_(KeyExists(kInstaller)), hadProducts_(KeyExists(kProducts)) {}
    ~RuntimeProductKeys() {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, kFirst);
        RegDeleteKeyA(HKEY_CLASSES_ROOT, kSecond);
        if (!hadProducts_) RegDeleteKeyA(HKEY_CLASSES_ROOT, kProducts);
        if (!hadInstaller_) RegDeleteKeyA(HKEY_CLASSES_ROOT, kInstaller);
    }
    RuntimeProductKeys(const RuntimeProductKeys&) = delete;
    RuntimeProductKeys& operator=(const RuntimeProductKeys&) = delete;

    // Someone else's registration is there: a test must not remove it.
    static bool AnyThere() { return KeyExists(kFirst) || KeyExists(kSecond); }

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
    bool hadInstaller_;
    bool hadProducts_;
};

// A file association for ".vero" that opens presets with the stand-in mixer, which logs how it
// was started; removed again at the end.
class PresetAssociation {
public:
    explicit PresetAssociation(const Text& opener) {
        SetDefault(".vero", "VeroTestPreset");
        SetDefault("VeroTestPreset\\shell\\open\\command", "\"" + opener + "\" \"%1\"");
    }
    ~PresetAssociation() {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, "VeroTestPreset");
        RegDeleteTreeA(HKEY_CLASSES_ROOT, ".vero");
    }
    PresetAssociation(const PresetAssociation&) = delete;
    PresetAssociation& operator=(const PresetAssociation&) = delete;

private:
    static void SetDefault(const char* path, const Text& value) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
};

// Routes SleepMs for one test: every pause is recorded and returns at once, except the refresh
// loop's long one, which waits until the gate opens (so the loop neither sleeps for real nor
// spins). The destructor opens the gate and puts the real sleep back.
class SleepGate {
public:
    static constexpr DWORD kLongPause = 100000;

    SleepGate() {
        Instance() = this;
        SetSleepHook(&Hook);
    }
    ~SleepGate() {
        Open();
        SetSleepHook(nullptr);
        Instance() = nullptr;
        CloseHandle(open_);
    }
    SleepGate(const SleepGate&) = delete;
    SleepGate& operator=(const SleepGate&) = delete;

    void Open() { SetEvent(open_); }
    std::vector<DWORD> Pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }
    // The pauses made so far reach `count`.
    bool WaitForPauses(std::size_t count, DWORD timeoutMs) const {
        return PumpMessagesUntil([&] { return Pauses().size() >= count; }, timeoutMs);
    }

private:
    static SleepGate*& Instance() {
        static SleepGate* instance = nullptr;
        return instance;
    }
    static void Hook(DWORD milliseconds) {
        SleepGate* gate = Instance();
        if (!gate) return;
        {
            std::lock_guard lock(gate->mutex_);
            gate->pauses_.push_back(milliseconds);
        }
        if (milliseconds >= kLongPause) WaitForSingleObject(gate->open_, INFINITE);
    }

    HANDLE open_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    mutable std::mutex mutex_;
    std::vector<DWORD> pauses_;
};
