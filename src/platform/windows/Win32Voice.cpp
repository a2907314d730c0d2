#include "Win32Voice.h"

#include "Win32Wide.h"

#include <windows.h> // and with it ole2.h: COM and OLE Automation

namespace kelvane {

namespace {

// Owns a BSTR; the callee of a by-reference argument may replace it.
class Bstr final {
public:
    explicit Bstr(const std::wstring& text)
        : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR* address() { return &m_text; }
    bool isNull() const { return m_text == nullptr; }

private:
    BSTR m_text;
};

} // namespace

Win32Voice::Win32Voice(IDispatch* voice)
    : m_voice(voice) {}

Win32Voice::~Win32Voice() {
    m_voice->Release();
}

bool Win32Voice::speak(const std::string& sentence) {
    wchar_t methodName[] = L"Speak";
    LPOLESTR names[] = {methodName};
    DISPID speakId = DISPID_UNKNOWN;
    if (FAILED(m_voice->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &speakId)))
        return false;

    Bstr text(toWide(sentence));
    if (text.isNull())
        return false;
    // Invoke takes the arguments last to first: the flags, then the sentence.
    VARIANTARG arguments[2];
    VariantInit(&arguments[0]);
    arguments[0].vt = VT_I4;
    arguments[0].lVal = 0;
    VariantInit(&arguments[1]);
    arguments[1].vt = VT_BSTR | VT_BYREF;
    arguments[1].pbstrVal = text.address();
    DISPPARAMS parameters{arguments, nullptr, 2, 0};

    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argumentError = 0;
    const HRESULT outcome = m_voice->Invoke(speakId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                            &parameters, &result, &exception, &argumentError);
    VariantClear(&result);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return SUCCEEDED(outcome);
}

} // namespace kelvane
