#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "engine/Content/FieldMacros.h"

// Reads an enumeration whose values run from First to Last and refuses any other number, so that a
// mode a file names is one the code knows. Specialise engine::Serializer<E> by deriving from it.
template <class E, E First, E Last>
struct RangedEnumSerializer {
    using Underlying = std::underlying_type_t<E>;

    template <class Json>
    static void Read(const Json& j, E& value, engine::ReadContext&) {
        const Underlying read = engine::detail::ReadWhole<Underlying>(j);
        if (read < static_cast<Underlying>(First) || read > static_cast<Underlying>(Last))
            throw std::invalid_argument("expected a value from " + std::to_string(static_cast<Underlying>(First)) +
                                        " to " + std::to_string(static_cast<Underlying>(Last)));
        value = static_cast<E>(read);
    }
    template <class Json = nlohmann::json>
    static Json Write(const E& value, engine::WriteContext&) {
        return Json(static_cast<Underlying>(value));
    }
    static void Copy(E& to, const E& from, engine::CopyContext&) { to = from; }
};
