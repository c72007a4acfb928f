/*
 * Runs a share as a chain of JNI calls in which the first failure ends the chain. share_text
 * obtains a JNIEnv for the calling thread, opens a frame for local references and calls run_share,
 * which builds the intent and starts its chooser. A pending Java exception or a null result is
 * thrown there as a step_failed whose text names the step, and share_text returns that text as the
 * error. The references sit in local_ref owners, so they are released before the frame is popped
 * and the thread, if it was attached here, is detached.
 */
#include "system/share/jni_share_bridge.h"

#include <stdexcept>
#include <string>

namespace bram {

namespace {

// One step of the share failed; its text says which and why.
struct step_failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Owns one local reference and deletes it when it goes.
class local_ref {
public:
    local_ref(JNIEnv* env, jobject obj) : m_env(env), m_obj(obj) {}
    ~local_ref()
    {
        if (m_obj)
            m_env->DeleteLocalRef(m_obj);
    }
    // A copy would delete the same reference a second time.
    local_ref(const local_ref&) = delete;
    local_ref& operator=(const local_ref&) = delete;
    jobject get() const { return m_obj; }
    jclass as_class() const { return static_cast<jclass>(m_obj); }
    jstring as_string() const { return static_cast<jstring>(m_obj); }

private:
    // A JNIEnv belongs to one thread, so the owner must be destroyed on the thread that created
    // it.
    JNIEnv* m_env;
    jobject m_obj;
};

// Java strings are UTF-16; ours are UTF-8. Malformed bytes become U+FFFD.
std::u16string to_utf16(const std::string& s)
{
    std::u16string out;
    // Enough room for any input: a sequence never gives more UTF-16 units than it has bytes, four
    // bytes giving two units.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        // The top bits of the first byte give the length: 0xE0 >> 4 is 0xE, so 3. A stray
        // continuation byte such as 0x95 matches no pattern and gives 0.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 1) {
            cp = c;
        } else if (len > 1 && i + len <= s.size()) {
            // The mask keeps the payload bits of the first byte, 0x0F for a length of 3. For E0 AE
            // 95, cp goes from 0 to 0x2E to 0xB95.
            cp = c & (0x7F >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len && ok; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                ok = (cc & 0xC0) == 0x80;
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                // Only the first byte is used up, so the bytes after it are tried again as starts
                // of their own and a good character among them survives.
                len = 1;
            }
        } else {
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            // A surrogate pair carries the 20 bits left after this subtraction: U+1F600 leaves
            // 0xF600, whose halves 0x3D and 0x200 give D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Makes the JNI calls of a share and turns their failures into step_failed. A call that can throw
// must be followed by check before the next one, since most JNI functions may not run with an
// exception pending; require then catches a null result. The references that find_class,
// static_string and string return belong to the caller.
class share_steps {
public:
    explicit share_steps(JNIEnv* env) : m_env(env) {}

    // Ends the share when the last call left a Java exception; clears it.
    void check(const std::string& step)
    {
        if (!m_env->ExceptionCheck())
            return;
        jthrowable thrown = m_env->ExceptionOccurred();
        // Cleared before describe runs, because describe calls into Java itself; the local
        // reference taken above keeps the exception reachable.
        m_env->ExceptionClear();
        std::string text = describe(thrown);
        if (thrown)
            m_env->DeleteLocalRef(thrown);
        throw step_failed(step + " threw " + text);
    }
    void require(const void* p, const std::string& step)
    {
        if (!p)
            throw step_failed(step + " gave nothing");
    }

    jclass find_class(const char* name)
    {
        jclass c = m_env->FindClass(name);
        check(std::string("finding ") + name);
        require(c, std::string("finding ") + name);
        return c;
    }
    jmethodID method(jclass c, const char* name, const char* sig, bool is_static = false)
    {
        // A method ID is no reference, so nobody has to delete it.
        jmethodID m = is_static ? m_env->GetStaticMethodID(c, name, sig) : m_env->GetMethodID(c, name, sig);
        check(std::string("looking up ") + name);
        require(m, std::string("looking up ") + name);
        return m;
    }
    jobject static_string(jclass c, const char* name)
    {
        jfieldID f = m_env->GetStaticFieldID(c, name, "Ljava/lang/String;");
        check(std::string("looking up ") + name);
        require(f, std::string("looking up ") + name);
        jobject value = m_env->GetStaticObjectField(c, f);
        check(std::string("reading ") + name);
        require(value, std::string("reading ") + name);
        return value;
    }
    jstring string(const std::string& s)
    {
        auto u = to_utf16(s);
        // NewStringUTF would expect Java's modified UTF-8, which encodes characters above U+FFFF
        // differently, hence the way through UTF-16. The explicit length lets zero characters
        // through.
        jstring j = m_env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
        check("making a string");
        require(j, "making a string");
        return j;
    }

private:
    // The exception's toString(), or a placeholder when even that fails.
    std::string describe(jthrowable thrown)
    {
        if (!thrown)
            return "an exception";
        std::string out = "an exception";
        jclass cls = m_env->GetObjectClass(thrown);
        // A failed lookup leaves an exception of its own pending, so the call below is made only
        // when none is.
        jmethodID to_string = cls ? m_env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
        jobject text = nullptr;
        if (to_string && !m_env->ExceptionCheck())
            text = m_env->CallObjectMethod(thrown, to_string);
        if (m_env->ExceptionCheck()) {
            m_env->ExceptionClear();
        } else if (text) {
            if (const char* chars = m_env->GetStringUTFChars(static_cast<jstring>(text), nullptr)) {
                out = chars;
                m_env->ReleaseStringUTFChars(static_cast<jstring>(text), chars);
            } else {
                // Null characters mean that the VM ran out of memory and left an exception
                // pending; the placeholder text is kept.
                m_env->ExceptionClear();
            }
        }
        if (text)
            m_env->DeleteLocalRef(text);
        if (cls)
            m_env->DeleteLocalRef(cls);
        return out;
    }

    JNIEnv* m_env;
};

// At most this many local references are alive at once during a share.
constexpr jint local_refs_needed = 24;

constexpr const char* intent_returning_string = "(Ljava/lang/String;)Landroid/content/Intent;";
constexpr const char* put_extra_sig = "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;";
// JNI finds a method by its exact descriptor, so the title is declared a CharSequence here; the
// Java string passed for it fits, as String implements that interface.
constexpr const char* create_chooser_sig = "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;";

// Throws at the first step that fails, so reaching the end means startActivity returned without an
// exception. Must run inside the local frame share_text pushes.
void run_share(JNIEnv* env, const share_request& r, const jni_share_bridge::activity_provider& current_activity)
{
    share_steps s(env);
    local_ref intent_class(env, s.find_class("android/content/Intent"));
    jclass ic = intent_class.as_class();

    jmethodID ctor = s.method(ic, "<init>", "()V");
    local_ref intent(env, env->NewObject(ic, ctor));
    s.check("new Intent()");
    s.require(intent.get(), "new Intent()");

    // Each setter returns the intent itself; that reference goes at once.
    auto call_on_intent = [&](jmethodID m, const std::string& step, auto... args) {
        // The owner is made before the check, so the returned reference is deleted also when check
        // throws.
        local_ref same(env, env->CallObjectMethod(intent.get(), m, args...));
        s.check(step);
    };

    jmethodID set_action = s.method(ic, "setAction", intent_returning_string);
    {
        local_ref action(env, s.static_string(ic, "ACTION_SEND"));
        call_on_intent(set_action, "setAction", action.get());
    }
    {
        jmethodID set_type = s.method(ic, "setType", intent_returning_string);
        local_ref type(env, s.string(r.type));
        call_on_intent(set_type, "setType", type.get());
    }
    jmethodID put_extra = s.method(ic, "putExtra", put_extra_sig);
    auto put = [&](const char* key_field, const std::string& value) {
        local_ref key(env, s.static_string(ic, key_field));
        local_ref text(env, s.string(value));
        call_on_intent(put_extra, std::string("putExtra(") + key_field + ")", key.get(), text.get());
    };
    // Empty values are put too; nothing here skips them.
    put("EXTRA_SUBJECT", r.subject);
    put("EXTRA_TITLE", r.title);
    put("EXTRA_TEXT", r.text);

    jobject activity_obj = nullptr;
    try {
        // An empty provider counts as no activity and ends in the require below.
        activity_obj = current_activity ? current_activity(env) : nullptr;
    } catch (const std::exception& e) {
        throw step_failed(std::string("getting the current activity failed: ") + e.what());
    }
    local_ref activity(env, activity_obj);
    // The provider may have called Java and left an exception behind without throwing in C++.
    s.check("getting the current activity");
    s.require(activity.get(), "getting the current activity");

    jmethodID create_chooser = s.method(ic, "createChooser", create_chooser_sig, true);
    local_ref chooser_title(env, s.string(r.chooser_title));
    local_ref chooser(env, env->CallStaticObjectMethod(ic, create_chooser, intent.get(), chooser_title.get()));
    s.check("createChooser");
    s.require(chooser.get(), "createChooser");

    local_ref activity_class(env, env->GetObjectClass(activity.get()));
    s.check("the activity's class");
    s.require(activity_class.get(), "the activity's class");
    // Looked up on the activity's own class; GetMethodID also finds methods inherited from a
    // superclass.
    jmethodID start_activity = s.method(activity_class.as_class(), "startActivity", "(Landroid/content/Intent;)V");
    env->CallVoidMethod(activity.get(), start_activity, chooser.get());
    s.check("startActivity");
}

}

// A null VM is accepted here and reported by share_text.
jni_share_bridge::jni_share_bridge(JavaVM* vm, activity_provider current_activity)
    : m_vm(vm), m_current_activity(std::move(current_activity))
{
}

share_result jni_share_bridge::share_text(const share_request& request)
{
    if (!m_vm)
        return {false, "no Java VM"};
    JNIEnv* env = nullptr;
    jint got = m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    bool attached_here = false;
    if (got == JNI_EDETACHED) {
#ifdef __ANDROID__
        // Android's jni.h declares this parameter as JNIEnv**, other JDK headers as void**.
        got = m_vm->AttachCurrentThread(&env, nullptr);
#else
        got = m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        // True only when this call did the attaching: detaching a thread that was attached before
        // would pull the VM from under its other users.
        attached_here = got == JNI_OK;
    }
    if (got != JNI_OK || !env)
        return {false, "this thread cannot reach the Java VM"};
    share_result result;
    // The frame also takes the references the VM itself makes and cannot
    // hand back, such as that of an object whose constructor threw.
    if (env->PushLocalFrame(local_refs_needed) != JNI_OK) {
        // A failed push leaves an OutOfMemoryError pending, and no frame exists to pop.
        env->ExceptionClear();
        result = {false, "no room for the share's local references"};
    } else {
        try {
            run_share(env, request, m_current_activity);
        } catch (const std::exception& e) {
            // Caught here so that the pop and the detach below still run.
            result = {false, e.what()};
        }
        // Nothing may stay pending for the next Java call on this thread.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        // Null because no reference is handed to the outer frame. It must come before the detach,
        // after which env is no longer valid.
        env->PopLocalFrame(nullptr);
    }
    // A thread the VM did not know before leaves it as it came.
    if (attached_here)
        m_vm->DetachCurrentThread();
    return result;
}

}
