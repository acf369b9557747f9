/*
 * Joins the match controller and the cube view in both directions: the seam's functions forward to
 * the Mcr, and the Mcr gets a pointer back. Both sides hold raw pointers, so neither may be used
 * through them once the other is destroyed.
 */
#include "match/mcr_seam.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "match/cmgr.h"

#if LEXIDICE_HAVE_CUBE
#include "cube/mcr.h"
#endif

namespace lexidice {

void bindCubeView(Cmgr& cmgr) {
#if LEXIDICE_HAVE_CUBE
    engine::GameObject* camera = cmgr.app().world().findIncludingInactive("Main Camera");
    Mcr* m = camera == nullptr ? nullptr : camera->getComponent<Mcr>();
    if (m == nullptr) {
        return;
    }
    cmgr.mcr = m;
    m->cmgr = &cmgr;
    McrSeam& s = cmgr.cube;
    // m is captured by value because the local is gone when these run. Once bound, the flags live
    // in the Mcr and the seam's own rot and move go stale.
    s.wDeselect = [m] { m->wDeselect(); };
    s.LightItUp = [m] { m->LightItUp(); };
    s.RandRot = [m](int x, int y, int face) { m->RandRot(x, y, face); };
    s.isRot = [m] { return m->isRot; };
    s.setRot = [m](bool on) { m->isRot = on; };
    s.isMove = [m] { return m->isMove; };
    s.setMove = [m](bool on) { m->isMove = on; };
    s.setLightRangeAdj = [m](float r) { m->light_range_adj = r; };
    s.pos_x = [m] { return m->pos_x; };
    s.pos_y = [m] { return m->pos_y; };
#else
    // Built without the cube view: the seam keeps its fallbacks.
    (void)cmgr;
#endif
}

} // namespace lexidice
