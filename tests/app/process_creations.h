#pragma once
// The processes a program and its children create, in creation order: a job whose completion
// port reports each new process, which is opened at once so that its program's name can still be
// read after it has ended. A process joins the job with everything it creates from then on; the
// job stays with it for its life.
#include <windows.h>

#include <vector>

#include "platform/handle.h"
#include "platform/values.h"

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
    static bool Runs(const Created& c, const Text& fileName) { return lstrcmpiA(ProgramOf(c).c_str(), fileName.c_str()) == 0; }

    Handle job_{CreateJobObjectA(nullptr, nullptr)};
    Handle port_{CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1)};
    std::vector<Created> created_;
};
