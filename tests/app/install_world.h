#pragma once
// A private world for the installer's tests: application-data, temporary and program-files
// folders inside a scratch folder, named with spaces, parentheses, "&" and Chinese characters;
// the environment set so that the stand-ins the flow starts use them; the stand-ins' log; and
// SleepMs routed through a gate.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/installer_paths.h"
#include "app/installer_texts.h"
#include "app/payload_writer.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/threads.h"
#include "tests/support/runtime_product_keys.h"
#include "tests/support/test_support.h"

inline Text ReadTextFile(const Text& path) {
    const Bytes bytes = ReadFileBytes(path);
    return Text(bytes.begin(), bytes.end());
}

inline bool FolderExists(const Text& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Bounds of the waits for one stage of an install: a few times what the stage takes where 32-bit
// code runs emulated and other test programs run beside. A stage within this process (threads,
// view calls, file writes), and one that starts a program and waits for it.
inline constexpr DWORD kInProcessStageMs = 10000;
inline constexpr DWORD kProgramStageMs = 30000;

// Whether a process of the program file `fileName` (letter case aside) runs now; empty when the
// system's list of processes cannot be read.
inline std::optional<bool> ProgramRunning(const char* fileName) {
    const FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return std::nullopt;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
        if (lstrcmpiA(entry.szExeFile, fileName) == 0) return true;
    return false;
}

// The writer has ended within `timeoutMs` (this thread pumps meanwhile) with the whole file
// written; the failure says which of the two it was not.
inline testing::AssertionResult WrittenWithin(const PayloadWriter& writer, DWORD timeoutMs) {
    if (!PumpMessagesUntil([&] { return writer.Ended(); }, timeoutMs))
        return testing::AssertionFailure() << "the payload writer did not end within " << timeoutMs / 1000 << " s";
    if (!writer.WaitUntilWritten())
        return testing::AssertionFailure() << "the payload writer ended without a whole file";
    return testing::AssertionSuccess();
}

class InstallWorld {
public:
    InstallWorld() {
        for (const Text& folder : {appDataParent, appData, temp, programFiles}) CreateDirectoryA(folder.c_str(), nullptr);
    }

    InstallerPaths Paths() const { return MakeInstallerPaths(appData, temp, programFiles); }
    Text Log() const { return ReadTextFile(logPath); }
    // The setup's helper in this world's temporary folder.
    Text SetupHelperFile() const { return temp + installer_text::kSetupHelperFile; }
    // Waits (pumping messages) until the log holds `text` `count` times.
    bool WaitForLog(const Text& text, DWORD timeoutMs, int count = 1) const {
        return PumpMessagesUntil([&] { return Occurrences(Log(), text) >= count; }, timeoutMs);
    }
    // No program of the file name `fileName` was started, whether or not anybody waited for it: none
    // runs now, and none left `logMark` in the log, which a stand-in writes first thing and before
    // it can end (so the log is read after the list of processes).
    testing::AssertionResult NeverStarted(const char* fileName, const Text& logMark) const {
        const std::optional<bool> running = ProgramRunning(fileName);
        if (!running) return testing::AssertionFailure() << "the list of processes could not be read";
        if (*running) return testing::AssertionFailure() << "a program " << fileName << " runs";
        const Text log = Log();
        if (log.find(logMark) != Text::npos)
            return testing::AssertionFailure() << "a started program logged \"" << logMark << "\":\n" << log;
        return testing::AssertionSuccess();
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

// A file association for ".vero" that opens presets with the stand-in mixer, which logs how it
// was started; removed again at the end. Outside Wine it would replace the machine's own: there
// the program refuses before it touches anything (RefuseOutsideWine).
class PresetAssociation {
public:
    static constexpr char kCommandKey[] = "VeroTestPreset\\shell\\open\\command";

    explicit PresetAssociation(const Text& opener) : PresetAssociation(opener, RunningUnderWine()) {}
    PresetAssociation(const Text& opener, bool underWine) {
        if (!underWine) RefuseOutsideWine("replace and remove the \".vero\" file association");
        SetDefault(".vero", "VeroTestPreset");
        SetDefault(kCommandKey, "\"" + opener + "\" \"%1\"");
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

    // For a gate that a thread may still pause in when its test is over: opens it and puts the real
    // sleep back, but leaves the gate to that thread (leaked) rather than freeing it under it.
    static void LeaveToRunningThreads(std::unique_ptr<SleepGate> gate) {
        gate->Open();
        SetSleepHook(nullptr);
        Instance() = nullptr;
        (void)gate.release();
    }

    void Open() { SetEvent(open_); }
    std::vector<DWORD> Pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }
    // The pauses made so far reach `count`.
    bool WaitForPauses(std::size_t count, DWORD timeoutMs) const {
        return PumpMessagesUntil([&] { return Pauses().size() >= count; }, timeoutMs);
    }
    // Called at each pause, on the pausing thread, before the pause is recorded; set it before the
    // code under test runs.
    void OnEachPause(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    static SleepGate*& Instance() {
        static SleepGate* instance = nullptr;
        return instance;
    }
    static void Hook(DWORD milliseconds) {
        SleepGate* gate = Instance();
        if (!gate) return;
        if (gate->observer_) gate->observer_();
        {
            std::lock_guard lock(gate->mutex_);
            gate->pauses_.push_back(milliseconds);
        }
        if (milliseconds >= kLongPause) WaitForSingleObject(gate->open_, INFINITE);
    }

    HANDLE open_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    mutable std::mutex mutex_;
    std::vector<DWORD> pauses_;
    std::function<void()> observer_;
};
