// Stand-in for the driver package's setup program ("Rudo3552_Setup.7z", run with "/S"). Run
// silently it installs the package into "Vuru Zuzuvid" under the folder named by "ProgramFiles"
// (the mixer "duzavadav.exe" and two speaker presets), writes "jjdd.dll" and the result file
// ".ini" into the temporary folder and ends. Without "/S" it installs nothing.
//
// VERO_SETUP_SCENARIO chooses what it reports:
//   empty or "success"   success with a hardware ID the installer does not know
//   "success-dev0008"    success with PCI\VEN_1102&DEV_0008&CC_040100
//   "success-dev0004"    success with PCI\VEN_1102&DEV_0004&CC_040100
//   "failure"            a failure text in "jjdd"; nothing installed
//   "no-result"          installs, but writes no result file
//   "broken-result"      installs, but the result file has no "配置" section
//   "no-jjdd"            installs; the result file has "hwids" but no "jjdd"
//   "no-hwids"           installs; the result file has the success line but no "hwids"
//   "other-case"         installs; the success line in other letter case
//   "slow:<seconds>"     waits that many seconds, then succeeds like "success"
//
// VERO_SETUP_WAIT_FOR, when set, names a file: run silently, the setup does nothing until that file
// exists, so a run can show the install while the setup still runs and then let it go on.
#include <cstdlib>

#include "resources/standins/mixer_payload.h"
#include "resources/standins/standin.h"

namespace {

constexpr char kGenericHardwareId[] = "PCI\\VEN_1102&DEV_000B&CC_040100";
constexpr char kSuccessText[] = "Drivers installed successfully.";
constexpr char kFailureText[] = "安装失败-未找到可安装驱动的声卡设备";

bool InstallPackage() {
    const std::string programFiles = standin::EnvironmentText("ProgramFiles");
    if (programFiles.empty()) return false;
    const std::string folder = programFiles + "\\Vuru Zuzuvid\\";
    const std::string presets = folder + "基础效果\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA(presets.c_str(), nullptr);
    bool ok = standin::WriteWholeFile(folder + "duzavadav.exe", standin::mixerProgram);
    ok = standin::WriteWholeFile(presets + "7.1唱歌聊天.vero", "[Vero]\r\nChannels=7.1\r\nMode=唱歌聊天\r\n") && ok;
    ok = standin::WriteWholeFile(presets + "5.1唱歌聊天.vero", "[Vero]\r\nChannels=5.1\r\nMode=唱歌聊天\r\n") && ok;
    standin::Log("setup", std::string("installed=") + (ok ? folder : "failed"));
    return ok;
}

std::string ResultFile(const std::string& hwids, const std::string& jjdd) {
    return "[配置]\r\nhwids=" + hwids + "\r\njjdd=" + jjdd + "\r\n";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    standin::Log("setup", "command-line=" + std::string(GetCommandLineA()));
    standin::Log("setup", "folder=" + standin::CurrentFolder());
    std::string scenario = standin::EnvironmentText("VERO_SETUP_SCENARIO");
    if (scenario.empty()) scenario = "success";
    standin::Log("setup", "scenario=" + scenario);

    if (!standin::HasArgument("/S")) {
        standin::Log("setup", "not silent: nothing installed");
        return 2;
    }
    standin::WaitForFileNamedBy("VERO_SETUP_WAIT_FOR");
    if (scenario.rfind("slow:", 0) == 0) {
        const long seconds = std::strtol(scenario.c_str() + 5, nullptr, 10);
        if (seconds > 0 && seconds <= 3600) Sleep(static_cast<DWORD>(seconds) * 1000);
        scenario = "success";
    }

    const std::string temp = standin::TempFolder();
    const std::string resultPath = temp + ".ini";
    standin::WriteWholeFile(temp + "jjdd.dll", std::string("MZ stand-in helper of the driver setup\r\n"));

    int exitCode = 0;
    if (scenario == "failure") {
        standin::WriteWholeFile(resultPath, ResultFile(kGenericHardwareId, kFailureText));
        exitCode = 1;
    } else if (scenario == "no-result") {
        InstallPackage();
    } else if (scenario == "broken-result") {
        InstallPackage();
        // Keys without their section, behind a torn first line: the installer must read defaults.
        standin::WriteWholeFile(resultPath, std::string("\x01\x02\x03 ???\r\nhwids=") + kGenericHardwareId +
                                                "\r\njjdd=" + kSuccessText + "\r\n");
    } else if (scenario == "no-jjdd") {
        InstallPackage();
        standin::WriteWholeFile(resultPath, "[配置]\r\nhwids=" + std::string(kGenericHardwareId) + "\r\n");
    } else if (scenario == "no-hwids") {
        InstallPackage();
        standin::WriteWholeFile(resultPath, "[配置]\r\njjdd=" + std::string(kSuccessText) + "\r\n");
    } else if (scenario == "other-case") {
        InstallPackage();
        standin::WriteWholeFile(resultPath, ResultFile(kGenericHardwareId, "drivers installed successfully."));
    } else {
        const char* hwid = scenario == "success-dev0008"   ? "PCI\\VEN_1102&DEV_0008&CC_040100"
                           : scenario == "success-dev0004" ? "PCI\\VEN_1102&DEV_0004&CC_040100"
                                                           : kGenericHardwareId;
        if (!InstallPackage()) {
            standin::WriteWholeFile(resultPath, ResultFile(hwid, kFailureText));
            exitCode = 1;
        } else {
            standin::WriteWholeFile(resultPath, ResultFile(hwid, kSuccessText));
        }
    }
    standin::Log("setup", "exit=" + std::to_string(exitCode));
    return exitCode;
}
