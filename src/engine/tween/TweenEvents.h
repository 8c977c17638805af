#pragma once
// Tween events of the scene data, by name: every Tween called `eventName` on an object and its
// descendants (switched off or not: a hidden part joins in when it is switched on). Each call
// returns how many tweens it found.
#include <string_view>
#include <vector>

namespace brv {

class GameObject;
class Tween;

namespace TweenEvents {
std::vector<Tween*> Find(GameObject& root, std::string_view eventName);
int Start(GameObject& root, std::string_view eventName);
int Pause(GameObject& root, std::string_view eventName);
int Resume(GameObject& root, std::string_view eventName);
int Stop(GameObject& root, std::string_view eventName);
int Reset(GameObject& root, std::string_view eventName);
}  // namespace TweenEvents

}  // namespace brv
