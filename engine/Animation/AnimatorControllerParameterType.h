#pragma once

namespace engine {

// The kinds of animator parameter, with the numbers content and saved data use for them.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

}  // namespace engine
