// Stand-in for the C runtime redistributable "vcredist_x86.exe": records its command line and
// registers the product under the key the installer checks, as the real one does.
// VERO_REDIST_SCENARIO: empty or "register" (first product key), "register-second" (second key),
// "none" (registers nothing).
// VERO_REDIST_WAIT_FOR, when set, names a file: after its first lines the redistributable does
// nothing until that file exists, so a test can see who waits for it.
#include "resources/standins/standin.h"

namespace {

constexpr char kFirstProduct[] = "Installer\\Products\\6471EC68FFE9C9C3785518AE9830CA43";
constexpr char kSecondProduct[] = "Installer\\Products\\6E815EB96CCE9A53884E7857C57002F0";
constexpr char kProductName[] = "Microsoft Visual C++ 2005 Redistributable";

bool Register(const char* key) {
    HKEY product = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &product, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LONG status = RegSetValueExA(product, "ProductName", 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(kProductName), sizeof kProductName);
    RegCloseKey(product);
    return status == ERROR_SUCCESS;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    standin::Log("redist", "command-line=" + std::string(GetCommandLineA()));
    std::string scenario = standin::EnvironmentText("VERO_REDIST_SCENARIO");
    if (scenario.empty()) scenario = "register";
    standin::Log("redist", "scenario=" + scenario);
    standin::WaitForFileNamedBy("VERO_REDIST_WAIT_FOR");
    const char* key = scenario == "register" ? kFirstProduct : scenario == "register-second" ? kSecondProduct : nullptr;
    if (key == nullptr) {
        standin::Log("redist", "registered=none");
        return 0;
    }
    if (!Register(key)) {
        standin::Log("redist", "registration failed");
        return 1;
    }
    standin::Log("redist", std::string("registered=") + key);
    return 0;
}
