#pragma once
// The installer's own texts, names and fixed values. Sources are UTF-8 and narrow literals
// compile to code page 936, so each reaches the ANSI calls as the bytes the system expects.

namespace installer_text {

// Status label captions.
inline constexpr char kStartingCaption[] = " 安装程序初始化中 - 即将安装...... ";
inline constexpr char kRuntimeCaption[] = "正在安装VC支持库......";
inline constexpr char kInstallingCaption[] = " 安装进行中 - 请耐心等待提示安装完成 ";
inline constexpr char kCheckingCaption[] = " ";

// The already-installed notice: question icon and one OK button, closing itself after 10 seconds.
inline constexpr char kAlreadyInstalledMessage[] = "检测到您当前系统已安装VERO驱动，请先卸载并重启系统后在安装。";
inline constexpr char kAlreadyInstalledTitle[] = "温馨提示：";
inline constexpr int kAlreadyInstalledStyle = 0x20;
inline constexpr int kAlreadyInstalledCountdown = 10;

// Files and folders, each relative to the folder named beside it.
inline constexpr char kInstallFolder[] = "\\Vuru Zuzuvid\\";           // under "ProgramFiles"
inline constexpr char kMixerProgram[] = "duzavadav.exe";               // in the install folder
inline constexpr char kPreset51[] = "基础效果\\5.1唱歌聊天.vero";      // in the install folder
inline constexpr char kPreset71[] = "基础效果\\7.1唱歌聊天.vero";      // in the install folder
inline constexpr char kDriverSetupProgram[] = "Rudo3552_Setup.7z";     // in the application-data folder
inline constexpr char kRuntimeProgram[] = "vcredist_x86.exe";          // in the application-data folder
inline constexpr char kSetupHelperFile[] = "jjdd.dll";                 // in the temporary folder
inline constexpr unsigned char kResultFileNameUtf8[] = {'.', 'i', 'n', 'i', 0};   // in the temporary folder

// Arguments of the two setup programs.
inline constexpr char kDriverSetupArguments[] = "/S";
inline constexpr char kRuntimeArguments[] = "/q";

// Registrations of the C runtime redistributable under HKEY_CLASSES_ROOT (key path, value name last).
inline constexpr char kRuntimeProductName1[] = "Installer\\Products\\6471EC68FFE9C9C3785518AE9830CA43\\ProductName";
inline constexpr char kRuntimeProductName2[] = "Installer\\Products\\6E815EB96CCE9A53884E7857C57002F0\\ProductName";

// The driver setup's result file.
inline constexpr char kResultSection[] = "配置";
inline constexpr char kHardwareIdKey[] = "hwids";
inline constexpr char kResultTextKey[] = "jjdd";
inline constexpr char kNoSoundCard[] = "未能检测到声卡设备";
inline constexpr char kDefaultFailureText[] = " 安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";
inline constexpr char kSuccessText[] = "Drivers installed successfully.";

// Sound cards that get the 7.1 preset; every other one gets the 5.1 preset.
inline constexpr char kCardDev0008[] = "PCI\\VEN_1102&DEV_0008&CC_040100";
inline constexpr char kCardDev0004[] = "PCI\\VEN_1102&DEV_0004&CC_040100";

// The system's playback-devices page, run by the system folder's rundll32.
inline constexpr char kPlaybackPageArguments[] = "shell32.dll,Control_RunDLL mmsys.cpl,,playback";
inline constexpr char kThenExit[] = "&exit";

}  // namespace installer_text
