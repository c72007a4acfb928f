// The JNI share bridge against a real JVM, with stand-in Java classes for
// android.content.Intent and the current activity: what arrives on the
// Java side, in which order, and what a Java exception does.
#include "engine/component_registry.h"
#include "engine/world.h"
#include "services/register_services.h"
#include "services/service_config.h"
#include "services/socioshare.h"
#include "system/share/jni_share_bridge.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace bram {
namespace {

// One VM per process, made on first use.
JavaVM* test_vm()
{
    // A static local is initialised once, also when threads race for it. The VM is never
    // destroyed, because JNI does not support making a second one in the same process. A failed
    // creation is kept as null, so later tests fail at once through REQUIRE_VM.
    static JavaVM* vm = [] {
        std::string class_path = std::string("-Djava.class.path=") + BRAM_TEST_CLASS_DIR;
        JavaVMOption options[1];
        // The option holds a bare pointer into class_path, which must live until JNI_CreateJavaVM
        // returns.
        options[0].optionString = class_path.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 1;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        // The creating thread becomes attached to the VM. That is why java_side can later get its
        // environment with GetEnv alone, as long as it runs on this thread.
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

// Java strings are UTF-16. JNI's own UTF functions give a modified UTF-8 that writes characters
// above U+FFFF as two three-byte halves, which would not equal the standard UTF-8 in the expected
// lines, so the conversion is done here.
std::string to_utf8(const jchar* s, jsize n)
{
    std::string out;
    for (jsize i = 0; i < n; ++i) {
        char32_t cp = s[i];
        // Joins a surrogate pair and steps over its second unit. For D83D DE00 this is 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A high surrogate in last place has no partner to read
        // and is encoded as it stands.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two bytes, for example U+00E9: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes, for example U+0BA4: the top four bits are zero and give E0, the next
            // six give AE, the last six A4.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Four bytes, for example U+1F600, which gives F0 9F 98 80.
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The test's side of the stand-in classes.
class java_side {
public:
    java_side()
    {
        vm = test_vm();
        // Without a VM, env and intent stay null and the other methods must not be called. The
        // tests check this with REQUIRE_VM straight after construction.
        if (!vm)
            return;
        // A JNIEnv belongs to one thread, so this object has to be used on the thread that built
        // it.
        vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
        // A global reference keeps the class usable for the whole life of this object; the
        // destructor releases it.
        intent = static_cast<jclass>(env->NewGlobalRef(find("android/content/Intent")));
        // The recorded calls live in statics of a Java class in the one shared VM, so they outlast
        // each java_side. Each new one therefore calls reset first.
        call_static_void("reset");
    }
    ~java_side()
    {
        if (env && intent)
            env->DeleteGlobalRef(intent);
    }

    // Names the Intent method that should throw, with "<init>" for the constructor. An empty name
    // makes none throw, and the setting stays until it is changed.
    void fail_in(const std::string& method)
    {
        jfieldID f = env->GetStaticFieldID(intent, "failIn", "Ljava/lang/String;");
        jstring name = env->NewStringUTF(method.c_str());
        env->SetStaticObjectField(intent, f, name);
        // This native thread stays attached and never returns to Java, so local references are not
        // freed on their own and are dropped by hand.
        env->DeleteLocalRef(name);
    }
    // The calls the Java side saw, one line each.
    std::vector<std::string> calls()
    {
        jmethodID m = env->GetStaticMethodID(intent, "report", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(intent, m));
        const jchar* chars = env->GetStringChars(text, nullptr);
        std::string all = to_utf8(chars, env->GetStringLength(text));
        env->ReleaseStringChars(text, chars);
        env->DeleteLocalRef(text);
        std::vector<std::string> lines;
        std::size_t from = 0;
        // Splits the report at its line breaks: "a\nb" gives two lines, and a trailing break gives
        // a last empty one. An empty report gives an empty vector and not one empty line, which
        // the check for no calls yet depends on.
        while (!all.empty() && from <= all.size()) {
            auto nl = all.find('\n', from);
            lines.push_back(all.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
            if (nl == std::string::npos)
                break;
            from = nl + 1;
        }
        return lines;
    }
    int intents_still_reachable()
    {
        jmethodID m = env->GetStaticMethodID(intent, "stillReachable", "()I");
        return env->CallStaticIntMethod(intent, m);
    }
    // A provider of the current activity: a new object of the class.
    static jni_share_bridge::activity_provider activity(const char* class_name)
    {
        // Works through the environment it is handed and not java_side's, because a share may run
        // on another thread. The new object is returned as a local reference for the caller. Only
        // the name's pointer is captured, so the string must outlive the provider, as the literals
        // used here do.
        return [class_name](JNIEnv* e) -> jobject {
            jclass c = e->FindClass(class_name);
            jobject obj = e->NewObject(c, e->GetMethodID(c, "<init>", "()V"));
            e->DeleteLocalRef(c);
            return obj;
        };
    }

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass intent = nullptr;

private:
    jclass find(const char* name) { return env->FindClass(name); }
    void call_static_void(const char* name)
    {
        env->CallStaticVoidMethod(intent, env->GetStaticMethodID(intent, name, "()V"));
    }
};

const std::string subject = "Hey I am playing this awesome new game called Brambleton,do give it try and enjoy \n";
const std::string link = "https://store.example/store/apps/details?id=com.Morvanta.Pebblewick";

// Writes each line break as a backslash and an n, so one recorded call stays on one line. The
// search resumes two characters on, past what was just inserted: in "a\nb" the break at 1 is
// replaced and the search goes on at 3.
std::string escaped(std::string s)
{
    for (std::size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 2))
        s.replace(at, 1, "\\n");
    return s;
}

// Every line the Java side sees for a share that goes through.
std::vector<std::string> full_share(const share_request& r)
{
    std::string extras = "{android.intent.extra.SUBJECT=" + escaped(r.subject)
        + ", android.intent.extra.TITLE=" + r.title + ", android.intent.extra.TEXT=" + r.text + "}";
    // The order matters beyond equality: the failure test takes the first few of these lines as
    // its expectation and refers to the createChooser line as index 7.
    return {
        "new Intent",
        "setAction android.intent.action.SEND",
        "setType " + r.type,
        "putExtra android.intent.extra.SUBJECT=" + escaped(r.subject),
        "putExtra android.intent.extra.TITLE=" + r.title,
        "putExtra android.intent.extra.TEXT=" + r.text,
        "current activity",
        "createChooser " + r.chooser_title,
        "startActivity action=android.intent.action.CHOOSER type=null extras={} title=" + r.chooser_title
            + " target=[action=android.intent.action.SEND type=" + r.type + " extras=" + extras + "]",
    };
}

// Sets the fields the share component is expected to fill in. The type keeps its default, and
// full_share reads it from the request.
share_request sample_request()
{
    share_request r;
    r.subject = subject;
    r.title = "TITLE";
    r.text = link;
    r.chooser_title = "Share Via";
    return r;
}

// FAIL returns from the enclosing function, so this belongs directly in a test body, before the
// first use of java.env.
#define REQUIRE_VM(j)                                                                                                  \
    if (!(j).vm)                                                                                                       \
    FAIL() << "no JVM could be created with class path " << BRAM_TEST_CLASS_DIR

TEST(jni_share_bridge, the_share_button_starts_a_chooser_with_the_message_and_link)
{
    java_side java;
    REQUIRE_VM(java);
    jni_share_bridge bridge(java.vm, java_side::activity("bramtest/Activity"));
    service_config config;
    config.store_host = "store.example";
    // The config holds a bare pointer to the bridge. Both are declared before the registry and the
    // world, so they are destroyed after them.
    config.share = &bridge;
    component_registry registry;
    register_service_components(registry, config);
    app_log log;
    memory_prefs prefs;
    world w(registry, log, prefs);
    entity& menu = w.create_entity("Main_Menu");
    auto& share = w.add_component<socioshare>(menu, "socioshare");
    w.begin_screen("Intro");

    w.call_operation(share, "OnAndroidTextSharingClick");
    EXPECT_TRUE(java.calls().empty()) << "the routine waits for the end of the frame";
    w.step({});
    EXPECT_EQ(java.calls(), full_share(sample_request()));
    EXPECT_FALSE(log.contains("share failed"));
    EXPECT_EQ(java.intents_still_reachable(), 0) << "the bridge holds no reference to the intents";
}

TEST(jni_share_bridge, a_failing_step_ends_the_share_with_the_exception_cleared)
{
    struct failure {
        const char* name;
        const char* fail_in;          // the Intent method that throws; empty: none
        const char* activity;         // the activity class; null: the provider has none
        std::size_t lines_seen;       // how many lines of the full share happen
        const char* extra_line;       // a line after those, if any
        const char* error_names;      // a piece of the error text
    };
    const failure cases[] = {
        {"the constructor throws", "<init>", "bramtest/Activity", 1, nullptr, "new Intent()"},
        {"setAction throws", "setAction", "bramtest/Activity", 2, nullptr, "setAction"},
        {"setType throws", "setType", "bramtest/Activity", 3, nullptr, "IllegalStateException: setType refused"},
        {"putExtra throws", "putExtra", "bramtest/Activity", 4, nullptr, "putExtra(EXTRA_SUBJECT)"},
        {"there is no current activity", "", nullptr, 6, nullptr, "current activity"},
        {"createChooser throws", "createChooser", "bramtest/Activity", 8, nullptr, "createChooser"},
        {"startActivity throws", "", "bramtest/RefusingActivity", 6, "startActivity refused",
            "SecurityException: no activity may start now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        java_side java;
        REQUIRE_VM(java);
        java.fail_in(c.fail_in);
        jni_share_bridge bridge(java.vm,
            c.activity ? java_side::activity(c.activity) : [](JNIEnv*) -> jobject { return nullptr; });
        share_result result = bridge.share_text(sample_request());
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.error_names), std::string::npos) << result.error;
        // Checked before the report is read, because most JNI calls are not allowed while an
        // exception is pending.
        EXPECT_FALSE(java.env->ExceptionCheck()) << "no exception stays pending";

        auto full = full_share(sample_request());
        std::vector<std::string> expected(full.begin(), full.begin() + c.lines_seen);
        // A std::string cannot be built from a null pointer, hence the empty string for the case
        // without an activity.
        if (std::string(c.activity ? c.activity : "") == "bramtest/RefusingActivity") {
            // That activity's constructor records nothing; the chooser is made first.
            expected.push_back(full[7]);
        }
        if (c.extra_line)
            expected.push_back(c.extra_line);
        EXPECT_EQ(java.calls(), expected);
        EXPECT_EQ(java.intents_still_reachable(), 0);

        // With the failure switched off, a second bridge shares on the same thread and VM. An
        // exception left behind by the first would spoil this one.
        java.fail_in("");
        jni_share_bridge working(java.vm, java_side::activity("bramtest/Activity"));
        EXPECT_TRUE(working.share_text(sample_request()).ok) << "the next share goes through";
    }
}

TEST(jni_share_bridge, text_beyond_ascii_arrives_intact)
{
    java_side java;
    REQUIRE_VM(java);
    jni_share_bridge bridge(java.vm, java_side::activity("bramtest/Activity"));
    share_request r = sample_request();
    // Mixes three-byte, four-byte and two-byte characters with a line break. The four-byte one
    // needs a surrogate pair in Java, where modified and standard UTF-8 differ.
    r.subject = "\xe0\xae\xa4\xe0\xae\xae\xe0\xae\xbf\xe0\xae\xb4\xe0\xaf\x8d \xf0\x9f\x98\x80 caf\xc3\xa9\n";
    r.text = "https://h\xc3\xb6st.example/store/apps/details?id=com.Morvanta.Pebblewick";
    ASSERT_TRUE(bridge.share_text(r).ok);
    EXPECT_EQ(java.calls(), full_share(r));
}

TEST(jni_share_bridge, a_thread_unknown_to_the_vm_is_attached_for_the_share_and_detached_after)
{
    java_side java;
    REQUIRE_VM(java);
    jni_share_bridge bridge(java.vm, java_side::activity("bramtest/Activity"));
    share_result result;
    // Starts as JNI_OK so that the check below can pass only if GetEnv really reported a detached
    // thread.
    jint after = JNI_OK;
    std::thread other([&] {
        // The new thread has no JNIEnv, so the bridge must attach it, and the activity provider
        // then runs with that thread's environment.
        result = bridge.share_text(sample_request());
        JNIEnv* env = nullptr;
        after = java.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    });
    // The join comes before result and after are read, so the two threads never touch them at
    // once. The report is then read here, on the thread java.env belongs to.
    other.join();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(after, JNI_EDETACHED);
    EXPECT_EQ(java.calls(), full_share(sample_request()));
}

}
}
