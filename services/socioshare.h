#pragma once
// The share button's component: hands a fixed recommendation with a link
// to the app's store page to the platform's share sheet, at the end of the
// frame in which the button was pressed.
#include "engine/component.h"

#include <string>

namespace bram {

struct service_config;
struct share_request;

class socioshare : public component {
public:
    static constexpr std::string_view type_name = "socioshare";
    explicit socioshare(const service_config* config);

    // The operation "OnAndroidTextSharingClick": shares.
    void on_android_text_sharing_click() { share_android_text(); }
    // A routine: waits for the end of this frame, then shares. Each call
    // is a routine of its own.
    void share_android_text();

    // The item a share hands over.
    share_request request() const;

    void visit_fields(field_visitor& v) override
    {
        v.internal("subject", m_subject);
        v.internal("body", m_body);
    }

private:
    void share_now();

    const service_config* m_config;
    std::string m_subject;
    std::string m_body;
};

}
