#include "Win32AutostartPort.h"

#include "Win32ErrorText.h"
#include "Win32Wide.h"

#include <stdexcept>
#include <windows.h>

namespace kelvane {

namespace {

// The Run key for one operation, closed on every path out.
class RunKey final {
public:
    explicit RunKey(const std::string& subKey) {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, toWide(subKey).c_str(), 0, KEY_ALL_ACCESS, &m_key) !=
            ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~RunKey() {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    RunKey(const RunKey&) = delete;
    RunKey& operator=(const RunKey&) = delete;

    HKEY handle() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

Win32AutostartPort::Win32AutostartPort(std::string subKey)
    : m_subKey(std::move(subKey)) {}

void Win32AutostartPort::add(const std::string& name, const std::string& executablePath) {
    RunKey key(m_subKey);
    if (key.handle() == nullptr)
        return;
    // The system splits an unquoted command line at the first blank that names a file:
    // "C:\Program Files\Kelvane\kelvane.exe" would start C:\Program.exe if it exists.
    const std::wstring command = L'"' + toWide(executablePath) + L'"';
    const LSTATUS status =
        RegSetValueExW(key.handle(), toWide(name).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        throw std::runtime_error(win32ErrorText(static_cast<unsigned long>(status)));
}

void Win32AutostartPort::remove(const std::string& name) {
    RunKey key(m_subKey);
    if (key.handle() == nullptr)
        return;
    const LSTATUS status = RegDeleteValueW(key.handle(), toWide(name).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        throw std::runtime_error(win32ErrorText(static_cast<unsigned long>(status)));
}

} // namespace kelvane
