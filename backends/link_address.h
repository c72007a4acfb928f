#pragma once
// Where a link the app hands over may go outside an Android device: a store
// link (market://details?id=...) becomes the store's web page for the same
// app on the store host, as the desktop and the browser both open it. No
// system calls here, so the rule is tested on every host.
#include <string>

namespace bram {

// The address to open for the link: a store link's web page on store_host;
// http and https links as they are; anything else refused (empty), so no
// other scheme leaves the app.
std::string link_address(const std::string& url, const std::string& store_host);

}
