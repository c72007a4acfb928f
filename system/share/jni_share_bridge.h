#pragma once
// The Android share sheet reached over JNI: an android.content.Intent with
// ACTION_SEND, type and extras, wrapped in a chooser that the current
// activity starts.
#include "system/share/share_bridge.h"

#include <functional>
#include <jni.h>

namespace bram {

class jni_share_bridge final : public share_bridge {
public:
    // Returns the application's current activity as a local reference,
    // which the bridge deletes; null when there is none.
    using activity_provider = std::function<jobject(JNIEnv* env)>;

    jni_share_bridge(JavaVM* vm, activity_provider current_activity);

    // Runs the steps on the calling thread; a thread not yet attached to the
    // VM is attached for the share and detached after it. The first step that fails (a pending Java exception, which
    // is cleared, or a missing class, member or activity) ends the share.
    share_result share_text(const share_request& request) override;

private:
    JavaVM* m_vm;
    activity_provider m_current_activity;
};

}
