#include "Win32SpeechPort.h"

#include <gmock/gmock.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

// What the fake automation object was asked.
struct VoiceRecord {
    int alive = 0;
    std::vector<std::wstring> names;
    UINT arguments = 0;
    UINT namedArguments = 0;
    WORD invokeFlags = 0;
    VARTYPE firstType = VT_EMPTY;
    VARTYPE secondType = VT_EMPTY;
    std::wstring sentence;
    LONG speakFlags = -1;
    HRESULT invokeResult = S_OK;
};
VoiceRecord record;

constexpr DISPID kSpeakId = 7;

// COM objects are released through Release(), never deleted through an interface pointer;
// the interfaces have no virtual destructor by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// An automation object with one method, "Speak", that records its arguments.
class FakeVoiceObject final : public IDispatch {
public:
    FakeVoiceObject() { ++record.alive; }
    FakeVoiceObject(const FakeVoiceObject&) = delete;
    FakeVoiceObject& operator=(const FakeVoiceObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        record.names.emplace_back(names[0]);
        if (count != 1 || std::wstring(names[0]) != L"Speak") {
            ids[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = kSpeakId;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id != kSpeakId)
            return DISP_E_MEMBERNOTFOUND;
        record.invokeFlags = flags;
        record.arguments = parameters->cArgs;
        record.namedArguments = parameters->cNamedArgs;
        if (parameters->cArgs == 2) {
            // Last argument first: rgvarg[1] is the sentence, rgvarg[0] the flags.
            const VARIANTARG& sentence = parameters->rgvarg[1];
            const VARIANTARG& speakFlags = parameters->rgvarg[0];
            record.firstType = sentence.vt;
            record.secondType = speakFlags.vt;
            if (sentence.vt == (VT_BSTR | VT_BYREF))
                record.sentence = *sentence.pbstrVal;
            if (speakFlags.vt == VT_I4)
                record.speakFlags = speakFlags.lVal;
        }
        if (result != nullptr) {
            result->vt = VT_I4;
            result->lVal = 1; // the stream number, as SAPI gives it
        }
        return record.invokeResult;
    }

private:
    ~FakeVoiceObject() { --record.alive; }
    ULONG m_references = 1;
};

class FakeVoiceFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* voice = new FakeVoiceObject;
        const HRESULT result = voice->QueryInterface(iid, object);
        voice->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

#pragma GCC diagnostic pop

// {5C7D2E61-9B3A-4F0E-8C21-6A4D2B9E7F13}
constexpr CLSID kFakeVoiceClass = {
    0x5c7d2e61, 0x9b3a, 0x4f0e, {0x8c, 0x21, 0x6a, 0x4d, 0x2b, 0x9e, 0x7f, 0x13}};
// One identifier for each test process: CTest runs them side by side on one registry.
const std::string kFakeProgId = "Kelvane.FakeVoice." + std::to_string(GetCurrentProcessId());
// Wine 8 does not merge HKEY_CURRENT_USER's classes into HKEY_CLASSES_ROOT: the machine's.
const std::string kFakeProgIdKey = "Software\\Classes\\" + kFakeProgId;

// COM on the test's thread, as main sets it up, and the fake object registered under a
// programmatic identifier of its own in the throwaway prefix.
class Win32Speech : public ::testing::Test {
protected:
    void SetUp() override {
        record = VoiceRecord{};
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        const char classText[] = "{5C7D2E61-9B3A-4F0E-8C21-6A4D2B9E7F13}";
        ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, (kFakeProgIdKey + "\\CLSID").c_str(), nullptr,
                                  REG_SZ, classText, sizeof classText),
                  ERROR_SUCCESS);
        ASSERT_TRUE(
            SUCCEEDED(CoRegisterClassObject(kFakeVoiceClass, &m_factory, CLSCTX_INPROC_SERVER,
                                            REGCLS_MULTIPLEUSE, &m_registration)));
    }
    void TearDown() override {
        CoRevokeClassObject(m_registration);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kFakeProgIdKey.c_str());
        CoUninitialize();
    }

private:
    FakeVoiceFactory m_factory;
    DWORD m_registration = 0;
};

TEST_F(Win32Speech, CallsSpeakWithTheSentenceByReferenceAndFlagsZero) {
    Win32SpeechPort speech(kFakeProgId);
    auto voice = speech.createVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->speak("Your computer will ReBoot, in 20 seconds"));

    EXPECT_THAT(record.names, ElementsAre(L"Speak"));
    EXPECT_EQ(record.invokeFlags, DISPATCH_METHOD);
    EXPECT_EQ(record.arguments, 2u);
    EXPECT_EQ(record.namedArguments, 0u);
    EXPECT_EQ(record.firstType, VT_BSTR | VT_BYREF);
    EXPECT_EQ(record.secondType, VT_I4);
    EXPECT_EQ(record.sentence, L"Your computer will ReBoot, in 20 seconds");
    EXPECT_EQ(record.speakFlags, 0);
}

TEST_F(Win32Speech, TheObjectIsReleasedWithTheVoice) {
    Win32SpeechPort speech(kFakeProgId);
    {
        auto voice = speech.createVoice();
        ASSERT_NE(voice, nullptr);
        voice->speak("Your Computer will Reboot, in 50 seconds");
        EXPECT_EQ(record.alive, 1);
    }
    EXPECT_EQ(record.alive, 0);
}

TEST_F(Win32Speech, AFailingCallIsFalse) {
    record.invokeResult = DISP_E_EXCEPTION;
    Win32SpeechPort speech(kFakeProgId);
    auto voice = speech.createVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_FALSE(voice->speak("Your computer will shut down in 20 seconds"));
}

TEST_F(Win32Speech, AnUnknownObjectGivesNoVoiceAndTheProgramsOwnMessage) {
    Win32SpeechPort port("Kelvane.NoSuchObject");
    EXPECT_EQ(port.createVoice(), nullptr);
    EXPECT_EQ(port.failureMessage(), "This action is available only on Windows 2K/XP");
}

TEST_F(Win32Speech, ThereIsNoVoiceOnAThreadWithoutCom) {
    bool created = true;
    std::thread worker([&] { created = Win32SpeechPort(kFakeProgId).createVoice() != nullptr; });
    worker.join();
    EXPECT_FALSE(created);
}

// Wine registers the real object; whether its "Speak" works depends on the Wine version
// (8.0 leaves GetIDsOfNames a stub), so only the creation is checked.
TEST_F(Win32Speech, TheSystemsSpeechObjectCanBeCreated) {
    EXPECT_NE(Win32SpeechPort().createVoice(), nullptr);
}

} // namespace
} // namespace kelvane::testing
