/*
 * Records what a trap tile's parts are doing and puts it back on a rebuilt tile. The tile's name
 * selects a rule, and that rule decides the kind of record saved and how it is read again, so a
 * change to one side needs the same change on the other. LoadTrapStates goes first and gets idle
 * tweens running; ApplyTrapStates then writes the saved values over them. A portcullis tile keeps
 * a single record, for its gate, however many traps it lists.
 */
#include "hazards/traps/TrapSnapshot.h"

#include "dungeon/TileVisualization.h"
#include "engine/tween/Tween.h"
#include "hazards/traps/AutoPlay.h"
#include "hazards/traps/Pendulum.h"
#include "hazards/traps/Portcullis.h"
#include "hazards/traps/TrapSignals.h"

namespace brv {
namespace {

// substr shortens its length to what is there, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool Takes(const TileVisualization& viz) { return viz.VizClass == TileClassification::Trap && !viz.TrapList.empty(); }

// The traps in list order; an empty entry ends the walk when restoring.
GameObject* TrapAt(const TileVisualization& viz, size_t i) {
    // An index past the end gives null like an empty entry does, so surplus records also end the
    // walk.
    return i < viz.TrapList.size() ? viz.TrapList[i].Get() : nullptr;
}

// The part whose tween a record keeps: the trap itself, or for blade drums their carriage.
GameObject* TweenedPart(GameObject& trap, TrapSnapshotRule rule) {
    // A drum without a parent gives null here, which the callers test for.
    return rule == TrapSnapshotRule::BladeDrums ? trap.Parent() : &trap;
}

// Tries three layouts in turn: the trap is the gate, the trap is the trigger that has found the
// gate, or the gate lies somewhere below the trap.
GameObject* GateOf(GameObject& trap) {
    if (trap.GetComponent<PortcullisMove>()) return &trap;
    if (const PortcullisTrigger* trigger = trap.GetComponent<PortcullisTrigger>())
        if (GameObject* gate = trigger->PortcullisGate.Get()) return gate;
    if (PortcullisMove* move = trap.GetComponentInChildren<PortcullisMove>(true)) return &move->Object();
    return nullptr;
}

// Destroyed means switched off here: applying such a record deactivates the object and does not
// delete it.
TrapState Destroyed(const GameObject& trap) {
    TrapState s;
    s.destroyed = !trap.ActiveSelf();
    return s;
}

PendulumState PendulumOf(const GameObject& trap) {
    PendulumState s;
    // Fills only the base part, so the angle and time keep their defaults when the trap has no
    // Pendulum.
    static_cast<TrapState&>(s) = Destroyed(trap);
    if (const Pendulum* p = trap.GetComponent<Pendulum>()) {
        s.initAngle = p->initialAngle;
        s.elapsedTime = p->elapsedTime;
    }
    return s;
}

void ApplyPendulum(GameObject& trap, const TrapRecord& record) {
    if (BaseState(record).destroyed) {
        trap.SetActive(false);
        return;
    }
    const PendulumState* s = std::get_if<PendulumState>(&record);
    Pendulum* p = trap.GetComponent<Pendulum>();
    if (!s || !p) return;
    // While this is set, Pendulum's Start and OnSpawned draw no random phase over the restored
    // one; StartUp clears it again.
    p->StateLoaded = true;
    p->initialAngle = s->initAngle;
    p->elapsedTime = s->elapsedTime;
}

}  // namespace

// Only the beginning of the name counts, so a name such as CONST_dungeon_ram_lower_b gets the rule
// of CONST_dungeon_ram_lower. A name that matches nothing gives None, which saves no records.
TrapSnapshotRule SnapshotRuleFor(std::string_view name) {
    // Checked in this order: the pendulum-and-spikes tiles before the other pendulum tiles.
    for (std::string_view p : {"CONST_dungeon_ram_double_01", "CONST_dungeon_ram_lower",
                               "CONST_dungeon_straight_wall_blades", "CONST_dungeon_wall_press"})
        if (StartsWith(name, p)) return TrapSnapshotRule::TweenedParts;
    if (StartsWith(name, "CONST_dungeon_straight_CWOD")) return TrapSnapshotRule::BladeDrums;
    if (StartsWith(name, "CONST_dungeon_straight_pendulum_spikes")) return TrapSnapshotRule::PendulumSpikes;
    if (StartsWith(name, "CONST_dungeon_straight_pendulum")) return TrapSnapshotRule::Pendulums;
    if (StartsWith(name, "CONST_dungeon_straight_spike")) return TrapSnapshotRule::Spikes;
    if (StartsWith(name, "CONST_dungeon_straight_portcullis")) return TrapSnapshotRule::Portcullis;
    return TrapSnapshotRule::None;
}

// Both prefixes also begin with the general CWOD one, so moving tiles have the BladeDrums rule
// too. This test only decides whether the carriage's tween is kept.
bool IsMovingBladeDrums(std::string_view name) {
    return StartsWith(name, "CONST_dungeon_straight_CWOD_moving_01") ||
           StartsWith(name, "CONST_dungeon_straight_CWOD_2_moving_01");
}

std::vector<TrapRecord> SaveTrapStates(const TileVisualization& viz) {
    std::vector<TrapRecord> out;
    if (!Takes(viz)) return out;
    const std::string& name = viz.Object().Name();
    const TrapSnapshotRule rule = SnapshotRuleFor(name);
    if (rule == TrapSnapshotRule::Portcullis) {
        GameObject* first = nullptr;
        for (const ObjectHandle& h : viz.TrapList)
            if ((first = h.Get())) break;
        GameObject* gate = first ? GateOf(*first) : nullptr;
        if (!gate) return out;
        PortcullisState s;
        s.destroyed = !gate->ActiveSelf();
        if (const PortcullisMove* move = gate->GetComponent<PortcullisMove>()) {
            s.falling = move->falling;
            s.moveTimer = move->moveTimer;
            s.velocity = move->velocity;
        }
        // The height is saved beside the timer because Step moves the gate from wherever it stands
        // and never works its place out from moveTimer.
        const glm::vec3 p = gate->transform.LocalPosition();
        s.localPosX = p.x;
        s.localPosY = p.y;
        s.localPosZ = p.z;
        out.emplace_back(s);
        return out;
    }
    bool first = true;
    for (const ObjectHandle& h : viz.TrapList) {
        GameObject* trap = h.Get();
        if (!trap) continue;
        switch (rule) {
            case TrapSnapshotRule::TweenedParts: {
                TrapState s = Destroyed(*trap);
                // A trap that is switched off needs no tween data, since its record will only
                // switch it off again.
                if (!s.destroyed) s.LoadTweenData(TrapSignals::OwnTween(*trap));
                out.emplace_back(s);
                break;
            }
            case TrapSnapshotRule::BladeDrums: {
                TrapState s = Destroyed(*trap);
                // Drums under one parent all record the same tween. Applying their records one
                // after another just sets it to the same state again.
                if (IsMovingBladeDrums(name))
                    if (GameObject* carriage = trap->Parent()) s.LoadTweenData(TrapSignals::OwnTween(*carriage));
                out.emplace_back(s);
                break;
            }
            case TrapSnapshotRule::PendulumSpikes:
                // The first live trap is taken for the pendulum and gets a record with its phase;
                // the spikes after it need only their on or off state.
                if (first) out.emplace_back(PendulumOf(*trap));
                else out.emplace_back(Destroyed(*trap));
                break;
            case TrapSnapshotRule::Pendulums: out.emplace_back(PendulumOf(*trap)); break;
            case TrapSnapshotRule::Spikes: out.emplace_back(Destroyed(*trap)); break;
            // Portcullis tiles returned before the loop and None keeps nothing; listing both makes
            // the switch cover the whole enum.
            case TrapSnapshotRule::Portcullis:
            case TrapSnapshotRule::None: break;
        }
        first = false;
    }
    return out;
}

void LoadTrapStates(TileVisualization& viz, const std::vector<TrapRecord>& states) {
    if (!Takes(viz)) return;
    const std::string& name = viz.Object().Name();
    const TrapSnapshotRule rule = SnapshotRuleFor(name);
    const bool tweened =
        rule == TrapSnapshotRule::TweenedParts || (rule == TrapSnapshotRule::BladeDrums && IsMovingBladeDrums(name));
    // The other rules have no tween to start, and still blade drums saved none, so their records
    // wait for ApplyTrapStates.
    if (!tweened) return;
    for (size_t i = 0; i < states.size(); ++i) {
        GameObject* trap = TrapAt(viz, i);
        if (!trap) break;
        const TrapState& s = BaseState(states[i]);
        // Set at saving only when a tween was found, so there is nothing to start for this record.
        if (!s.tweening) continue;
        GameObject* part = TweenedPart(*trap, rule);
        // A tween that never ran gets going now, so the saved state has something to set.
        if (Tween* tween = part ? TrapSignals::OwnTween(*part) : nullptr;
            tween && !tween->IsPlaying() && !tween->IsPaused())
            tween->Play();
        // It was already running: the tile's own start must not rewind it.
        if (!s.tweenData.isPaused)
            if (AutoPlay* autoPlay = viz.Object().GetComponentInChildren<AutoPlay>(true)) autoPlay->isActive = false;
    }
}

void ApplyTrapStates(TileVisualization& viz, const std::vector<TrapRecord>& states) {
    if (!Takes(viz)) return;
    const TrapSnapshotRule rule = SnapshotRuleFor(viz.Object().Name());
    if (rule == TrapSnapshotRule::Portcullis) {
        GameObject* first = TrapAt(viz, 0);
        GameObject* gate = first ? GateOf(*first) : nullptr;
        const PortcullisState* s = states.empty() ? nullptr : std::get_if<PortcullisState>(&states.front());
        if (!gate || states.empty()) return;
        // Read through the base, so a record of another kind can still switch the gate off; it
        // just has no fall to restore.
        if (BaseState(states.front()).destroyed) {
            gate->SetActive(false);
            return;
        }
        if (!s) return;
        // With falling set again, the next physics step carries the drop on with the time already
        // used: 1.2 of 3 seconds gone leaves 1.8.
        if (PortcullisMove* move = gate->GetComponent<PortcullisMove>()) {
            move->falling = s->falling;
            move->moveTimer = s->moveTimer;
            move->velocity = s->velocity;
        }
        gate->transform.SetLocalPosition({s->localPosX, s->localPosY, s->localPosZ});
        return;
    }
    for (size_t i = 0; i < states.size(); ++i) {
        GameObject* trap = TrapAt(viz, i);
        if (!trap) break;
        const TrapState& s = BaseState(states[i]);
        switch (rule) {
            case TrapSnapshotRule::TweenedParts:
            case TrapSnapshotRule::BladeDrums:
                // Being switched off wins over tween data, which a blade drum's record may hold as
                // well. Whether a drum tile moves is not asked here, as only moving ones save with
                // tweening set.
                if (s.destroyed) {
                    trap->SetActive(false);
                } else if (s.tweening) {
                    GameObject* part = TweenedPart(*trap, rule);
                    if (Tween* tween = part ? TrapSignals::OwnTween(*part) : nullptr) s.tweenData.ApplyTo(*tween);
                }
                break;
            case TrapSnapshotRule::PendulumSpikes:
                // Index 0 is the pendulum's record, matching the order in which they were saved.
                if (i == 0) ApplyPendulum(*trap, states[i]);
                else if (s.destroyed) trap->SetActive(false);
                break;
            case TrapSnapshotRule::Pendulums: ApplyPendulum(*trap, states[i]); break;
            case TrapSnapshotRule::Spikes:
                if (s.destroyed) trap->SetActive(false);
                break;
            case TrapSnapshotRule::Portcullis:
            case TrapSnapshotRule::None: break;
        }
    }
}

}  // namespace brv
