// ClientLayout: where one object of the lobby's settings panel stands while the panel shows the
// client settings. The host's panel holds every match option and the address row under them;
// the client's holds only the address row and JOIN, so the same objects move up under the
// panel's title and the panel shrinks to them. The screen file's values are the host's; this
// component holds the client's, and LobbyManager switches between the two with the role.
#pragma once

#include "engine/component.h"

#include <glm/vec2.hpp>
#include <optional>

namespace lexidice {

class ClientLayout : public engine::ComponentOf<ClientLayout> {
public:
    static constexpr const char* kTypeName = "ClientLayout";

    std::optional<glm::vec2> anchoredPosition, sizeDelta;

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void awake() override;

    /// Puts the object where the client settings (true) or the host's (false) want it.
    void arrange(bool client);

private:
    glm::vec2 hostPosition_{0.0f}, hostSize_{0.0f};
};

} // namespace lexidice
