#include "navigation/browser.h"

#include "core/uyir_mei_cmn.h"
#include "platform/engine/builtins.h"
#include "platform/engine/world.h"

namespace bram {

void page_visible::start()
{
    int value = w().prefs().get_int("current_page");
    auto& browser = owner().require<uyir_mei_cmn>("uyir_mei_cmn");
    for (int k = 1; k <= 5; ++k)
        w().require(browser.page(k), "page_" + std::to_string(k)).set_active(false);
    if (value < 0 || value > 4) {
        w().log_line("page_visible: \"current_page\" holds " + std::to_string(value) + ", not 0 to 4; no page shown");
        return;
    }
    w().require(browser.page(value + 1), "page_" + std::to_string(value + 1)).set_active(true);
}

void load_uyir_mei::start()
{
    entity& gm = w().require_by_name("Game_Manager");
    Game_Manager = gm.handle();
    int num = w().prefs().get_int("UyirMei");
    auto& letters = gm.require<uyir_mei_cmn>("uyir_mei_cmn");
    if (num < 1 || static_cast<std::size_t>(num) > letters.all.size())
        throw handler_stop("\"UyirMei\" holds " + std::to_string(num) + ", not a letter 1 to " + std::to_string(letters.all.size()));
    w().require(obj, "obj").require<sprite_renderer>("sprite_renderer").picture = letters.all[static_cast<std::size_t>(num - 1)];
}

}
