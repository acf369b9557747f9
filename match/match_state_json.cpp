/*
 * Looks up the controller's object by name, inactive ones included, and converts its game state;
 * returning nullptr yields a JSON null.
 */
#include "match/match_state_json.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "match/cmgr.h"
#include "match/state_json.h"

namespace lexidice {

nlohmann::json matchStateJson(engine::App& app) {
    engine::GameObject* o = app.world().findIncludingInactive("Cmgr");
    Cmgr* cmgr = o == nullptr ? nullptr : o->getComponent<Cmgr>();
    if (cmgr == nullptr) {
        return nullptr;
    }
    return stateToJson(cmgr->gs);
}

} // namespace lexidice
