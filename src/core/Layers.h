#pragma once
// Physics layers of the game's scene data. Masks are sums of 1 << layer.
namespace brv::Layers {

constexpr int Default = 0;
constexpr int Floor = 8;      // what the knight stands on
constexpr int Wall = 9;       // walls and corners: fatal to run into
constexpr int Hazard = 10;    // obstacles, traps and critters that the sweep meets
constexpr int Pickup = 11;    // pick-ups and loot
constexpr int Trigger = 12;   // volumes on the path (fall, lava, move, ...)
constexpr int Knight = 13;    // the knight's own trigger volumes
constexpr int Ragdoll = 14;
constexpr int Debris = 15;

}  // namespace brv::Layers
