/*
 * Adapts the game services to the ScriptGameAccess interface that scripts use. attach must be
 * called before the methods return real values; until then they return 0, false or kNoActor. The
 * variable exchange is optional: prepareForScript and applyScriptChanges do nothing when it is
 * absent. ticks is the only value read from the platform directly and not from the services.
 */
#pragma once
// ScriptGameAccess on the runtime's services: actors from the registry, the exchange from the
// actor model when it offers one.

#include "game/game_services.h"
#include "game/script_variable_exchange.h"
#include "game/sound_system.h"
#include "script/api/script_game_access.h"

namespace tessary {

class RuntimeGameAccess final : public ScriptGameAccess {
public:
    // Only the pointer is stored, so the services must outlive this object or be attached again.
    void attach(GameServices &services) { services_ = &services; }
    // A null pointer turns the two exchange calls into no-ops.
    void setExchange(ScriptVariableExchange *exchange) { exchange_ = exchange; }
    GameServices *services() const { return services_; }

    ActorSerial actorNamed(const std::string &name) override;
    bool alive(ActorSerial actor) override;
    uint32_t recordAddress(ActorSerial actor) override;
    ActorSerial parentOf(ActorSerial actor) override;
    ActorSerial creatorOf(ActorSerial actor) override;
    void prepareForScript(ActorSerial actor, int needs) override {
        if (exchange_) exchange_->prepareForScript(actor, needs);
    }
    void applyScriptChanges(ActorSerial actor, int needs) override {
        if (exchange_) exchange_->applyScriptChanges(actor, needs);
    }
    std::vector<std::string> actorNames() override;

    uint32_t frameCounter() override { return services_ ? services_->frameCounter() : 0; }
    // This comes from SDL and works even when no services are attached.
    uint32_t ticks() override { return SDL_GetTicks(); }
    int realFps() override { return services_ ? services_->realFps() : 0; }
    int mouseX() override { return services_ ? services_->mouseX() : 0; }
    int mouseY() override { return services_ ? services_->mouseY() : 0; }
    bool soundOn() override { return services_ && services_->soundSystem().deviceOpen(); }
    int musicVolume() override { return services_ ? services_->soundSystem().musicVolume() : 0; }
    void setMusicVolume(int volume) override {
        if (services_) services_->soundSystem().setMusicVolume(volume);
    }

private:
    GameServices *services_ = nullptr;
    // Neither pointer is owned here.
    ScriptVariableExchange *exchange_ = nullptr;
};

}  // namespace tessary
