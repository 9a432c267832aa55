#pragma once

#include <functional>

// Whether the platform reports any network. Tests replace the source to simulate "none".
namespace NetworkReachability {
bool available();
void setSource(std::function<bool()> source); // an empty function restores the platform's answer
} // namespace NetworkReachability
