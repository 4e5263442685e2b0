#pragma once
// The processes a program and its children create, in creation order: a job whose completion
// port reports each new process, which is opened at once so that its program's name can still be
// read after it has ended. A process joins the job with everything it creates from then on; the
// job stays with it for its life.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/handle.h"
#include "platform/values.h"
#include "tests/support/test_support.h"

class ProcessCreations {
public:
    ProcessCreations() {
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT port{nullptr, port_.get()};
        SetInformationJobObject(job_.get(), JobObjectAssociateCompletionPortInformation, &port, sizeof port);
    }
    bool Add(HANDLE process) { return AssignProcessToJobObject(job_.get(), process) != FALSE; }
    // Takes in the creations reported so far.
    void Collect() {
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED data = nullptr;
        while (GetQueuedCompletionStatus(port_.get(), &message, &key, &data, 0)) {
            if (message != JOB_OBJECT_MSG_NEW_PROCESS) continue;
            const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(data));
            constexpr DWORD kAccess = PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE;
            created_.push_back({id, Handle(OpenProcess(kAccess, FALSE, id))});
        }
    }
    std::size_t Count() const { return created_.size(); }
    // The program file names of the created processes, in creation order; empty where a process
    // had ended before it could be opened.
    std::vector<Text> Programs() const {
        std::vector<Text> names;
        for (const Created& c : created_) names.push_back(ProgramOf(c));
        return names;
    }
    // Ids of the created processes that run the program of this file name, in creation order.
    std::vector<DWORD> OfProgram(const Text& fileName) const {
        std::vector<DWORD> ids;
        for (const Created& c : created_)
            if (Runs(c, fileName)) ids.push_back(c.id);
        return ids;
    }
    // Every created process of that program has ended.
    bool AllEnded(const Text& fileName) const {
        for (const Created& c : created_)
            if (Runs(c, fileName) && WaitForSingleObject(c.process.get(), 0) != WAIT_OBJECT_0) return false;
        return true;
    }
    // Every created process from the `first` on has ended (one that could not be opened had).
    bool AllEndedFrom(std::size_t first) const {
        for (std::size_t i = first; i < created_.size(); ++i)
            if (Running(created_[i])) return false;
        return true;
    }
    // Ends the created processes from the `first` on that still run; answers their programs.
    std::vector<Text> EndRunningFrom(std::size_t first) const {
        std::vector<Text> ended;
        for (std::size_t i = first; i < created_.size(); ++i) {
            if (!Running(created_[i])) continue;
            ended.push_back(ProgramOf(created_[i]));
            TerminateProcess(created_[i].process.get(), 1);
            WaitForSingleObject(created_[i].process.get(), 10000);
        }
        return ended;
    }
    // Ends every created process of that program that still runs.
    void EndAll(const Text& fileName) const {
        for (const Created& c : created_) {
            if (!Runs(c, fileName) || WaitForSingleObject(c.process.get(), 0) == WAIT_OBJECT_0) continue;
            TerminateProcess(c.process.get(), 1);
            WaitForSingleObject(c.process.get(), 10000);
        }
    }

private:
    struct Created {
        DWORD id;
        Handle process;
    };
    // Read each time it is asked for, not when the creation is reported: a process just created
    // may not have its image yet.
    static Text ProgramOf(const Created& c) {
        char path[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (!c.process || !QueryFullProcessImageNameA(c.process.get(), 0, path, &size)) return {};
        const Text name(path, size);
        return name.substr(name.find_last_of('\\') + 1);
    }
    static bool Running(const Created& c) {
        return c.process && WaitForSingleObject(c.process.get(), 0) == WAIT_TIMEOUT;
    }
    static bool Runs(const Created& c, const Text& fileName) { return lstrcmpiA(ProgramOf(c).c_str(), fileName.c_str()) == 0; }

    Handle job_{CreateJobObjectA(nullptr, nullptr)};
    Handle port_{CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1)};
    std::vector<Created> created_;
};

// The programs this test program starts from now on, and theirs, in order. One watch serves the
// whole test program: a process's jobs can only nest deeper, so it joins one once.
class ProgramsStartedFromNow {
public:
    ProgramsStartedFromNow() : first_(Total()) {}
    std::size_t Count() { return Total() - first_; }
    std::vector<Text> Programs() {
        Watch().Collect();
        const std::vector<Text> all = Watch().Programs();
        return std::vector<Text>(all.begin() + static_cast<std::ptrdiff_t>(first_), all.end());
    }
    // Every one has ended within `timeoutMs` (this thread pumps meanwhile); those still running
    // then are ended, and the failure names them.
    testing::AssertionResult AllEndWithin(DWORD timeoutMs) {
        const auto allEnded = [&] {
            Watch().Collect();
            return Watch().AllEndedFrom(first_);
        };
        if (PumpMessagesUntil(allEnded, timeoutMs)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "programs the test started still ran " << timeoutMs / 1000
                                           << " s on and were ended: "
                                           << testing::PrintToString(Watch().EndRunningFrom(first_));
    }

private:
    static ProcessCreations& Watch() {
        static ProcessCreations creations;
        static const bool joined = creations.Add(GetCurrentProcess());
        EXPECT_TRUE(joined) << "the programs this process starts cannot be watched";
        return creations;
    }
    // This process itself, reported as it joins the watch, is taken in before any owner counts.
    static std::size_t Total() {
        Watch().Collect();
        return Watch().Count();
    }

    std::size_t first_;
};
