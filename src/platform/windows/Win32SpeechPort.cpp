#include "Win32SpeechPort.h"

#include "Win32Voice.h"
#include "Win32Wide.h"

#include <windows.h> // and with it ole2.h: COM and OLE Automation

namespace kelvane {

Win32SpeechPort::Win32SpeechPort(std::string progId)
    : m_progId(std::move(progId)) {}

std::string Win32SpeechPort::failureMessage() const {
    return "This action is available only on Windows 2K/XP";
}

std::unique_ptr<Voice> Win32SpeechPort::createVoice() {
    const std::wstring progId = toWide(m_progId);
    CLSID classId{};
    if (FAILED(CLSIDFromProgID(progId.c_str(), &classId)))
        return nullptr;
    // What the toolkit's CreateOleObject asks for: an in-process or a local server.
    IDispatch* voice = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IDispatch, reinterpret_cast<void**>(&voice))) ||
        voice == nullptr)
        return nullptr;
    return std::make_unique<Win32Voice>(voice);
}

} // namespace kelvane
