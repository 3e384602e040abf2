// An engine for play objects under test: it keeps every broadcast with a copy of its parameter
// record, and lets a test answer a message inside the broadcast as the game state would.
#pragma once

#include "game_messages.h"
#include "support/service_engine.h"

#include <cstdint>
#include <functional>
#include <vector>

// Stands in for the engine that game code broadcasts to. Messages pile up in order until a test
// clears them, and Of and Count search them by mask and id.
class CMessageRecorder : public CServiceEngine {
public:
    // At most one of the payload fields is filled, picked by mask and id; the rest keep their zero
    // defaults.
    struct Message {
        uint32_t mask = 0;
        int id = 0;
        bool hasParam = false;
        PositionMsg position = {};        // 2, 5, 38, 46
        MissileArrivedMsg arrived = {};   // 11
        MissileExplodedMsg exploded = {}; // 10
        int32_t value = 0;                // 14, 39
        uint32_t points = 0;              // 1 (mask 1), 45 (mask 2)
    };

    void BroadcastMessage(uint32_t mask, int id, void* param) override {
        Message m;
        m.mask = mask;
        m.id = id;
        m.hasParam = param != nullptr;
        // The pointer carries no type, so mask and id alone decide the cast. Other messages keep
        // just the fact that they had a parameter.
        if (param && mask == MSGMASK_GAME) {
            switch (id) {
            case MSG_EXPLOSION_START:
            case MSG_BURST:
            case MSG_SPLIT_MISSILE:
            case MSG_UFO_FIRE:
                m.position = *static_cast<PositionMsg*>(param);
                break;
            case MSG_MISSILE_ARRIVED:
                m.arrived = *static_cast<MissileArrivedMsg*>(param);
                break;
            case MSG_MISSILE_EXPLODED:
                m.exploded = *static_cast<MissileExplodedMsg*>(param);
                break;
            case MSG_LAUNCH_ATTACK:
            case MSG_SPAWN_BONUS:
                // The value is copied because the sender's variable may change later; the attack
                // message, for one, points into the level table, which is redrawn.
                m.value = *static_cast<int32_t*>(param);
                break;
            default:
                break;
            }
        }
        if (param && ((mask == MSGMASK_GAME && id == MSG_ADD_SCORE) ||
                      (mask == MSGMASK_GUI && id == MSG_NEW_HIGHSCORE)))
            m.points = *static_cast<uint32_t*>(param);
        // Kept before the callback runs, so a broadcast made inside the callback is listed after
        // its cause. The callback gets the sender's own pointer, not the copy.
        messages.push_back(m);
        if (onMessage)
            onMessage(mask, id, param);
    }

    // Returns copies in broadcast order. The mask must be equal, not just share a bit.
    std::vector<Message> Of(uint32_t mask, int id) const {
        std::vector<Message> out;
        for (const Message& m : messages) {
            if (m.mask == mask && m.id == id)
                out.push_back(m);
        }
        return out;
    }
    int Count(uint32_t mask, int id) const { return int(Of(mask, id).size()); }

    std::vector<Message> messages;
    // Called inside the broadcast, after the message is kept.
    std::function<void(uint32_t mask, int id, void* param)> onMessage;
};
