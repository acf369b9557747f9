// ClientLayout: where one object of the lobby's settings panel stands while the panel shows the
// client settings. The host's panel holds every match option and the address row under them;
// the client's holds only the address row and JOIN, so the same objects move up under the
// panel's title and the panel shrinks to them. The screen file's values are the host's; this
// component holds the client's, and LobbyManager switches between the two with the role.
//
// Under a canvas that lays out smaller than its design (engine::compactCanvas: the larger text
// sizes) both roles may take other values, "compact" in a wide canvas and "compactTall" in a
// tall one, each with a "host" and a "client" part over the values above. The object follows
// its canvas's shape by itself, so the role and the shape may change in either order.
#pragma once

#include "engine/component.h"

#include <glm/vec2.hpp>
#include <optional>

namespace lexidice {

class ClientLayout : public engine::ComponentOf<ClientLayout> {
public:
    static constexpr const char* kTypeName = "ClientLayout";

    /// A rectangle's place; an absent value keeps the one below it.
    struct Place {
        std::optional<glm::vec2> anchoredPosition, sizeDelta;
    };
    /// The client's place in a canvas at its design size.
    Place client;
    /// Both roles' places in a compact wide canvas and in a compact tall one.
    struct Roles {
        Place host, client;
    };
    Roles compact, compactTall;

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void awake() override;
    void lateUpdate() override;

    /// Puts the object where the client settings (true) or the host's (false) want it.
    void arrange(bool client);

private:
    enum class Room { Design, Compact, CompactTall };
    Room room() const;
    void apply();

    glm::vec2 hostPosition_{0.0f}, hostSize_{0.0f};
    bool client_ = false;
    Room room_ = Room::Design;
};

} // namespace lexidice
