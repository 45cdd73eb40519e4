/*
 * Turns one list of member names into the code that reads, writes and copies those members. The
 * list becomes a static visitor that hands a visitor object each member's name and pointer, one
 * after another; the generated ReadFields, WriteFields and CopyFieldsFrom pass the object to
 * ReadFieldList, WriteFieldList and CopyFieldList, which are only declared here. The FE macros
 * underneath unroll the list at preprocessing time, up to 48 names. A base class's fields are
 * handled before the class's own, so a derived class lists just what it adds.
 */
#pragma once

// A field list is declared once per class, in its header, and drives reading from content, writing
// back and copying:
//
//     class ItemPickup : public engine::Behaviour {
//         CAMPER_FIELDS(ItemPickup, engine::Behaviour, _item, _count, _sound)
//     ...
//
// and one line in the class's source, which includes engine/Content/Serialization.h:
//
//     CAMPER_DEFINE_FIELDS(ItemPickup)
//
// The class gets ReadFields, WriteFields and CopyFieldsFrom overrides that first run its base's; the
// source line instantiates the readers and writers of its fields there, so a header needs only the
// JSON library's forward declarations. A missing line is a link error naming ReadFieldList<Class>.
// Nested classes name themselves in full, CAMPER_DEFINE_FIELDS(HealthManager::SaveData); a class
// template's list is defined once per use, in its user's source:
// CAMPER_DEFINE_FIELDS(GroupMemberDefinition<ItemDefinition, ItemCategoryDefinition>).
// Plain structs saved inside others use CAMPER_RECORD(Self, fields...); they are read and written
// where the JSON header is included, with no source line.

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Incomplete types are enough for the signatures here, which take them by reference. The cast from
// Object to Self in CAMPER_FIELDS is compiled inside the class using the macro, where its base is
// already complete.
class Object;
struct ReadContext;
struct WriteContext;
struct CopyContext;
// Befriended by each class with a field list: the visitor of CAMPER_FIELDS is private, and so are
// many of the members it points to, so free functions need this type to reach it.
struct FieldAccess;

// A specialization in a header takes the JSON type as a template parameter of Read and Write (or
// defines them in a source), so that the header needs only the forward declarations.
template <class T, class = void>
struct Serializer;

// Defined in engine/Content/Serialization.h.
namespace detail {
// A whole number within T's range, else std::invalid_argument.
template <class T>
T ReadWhole(const nlohmann::json& j);
}  // namespace detail
// Declared without a body so that the inline overrides in headers can call it. T is deduced from
// *this, so it is the class whose body holds the macro, not the object's dynamic type; each level
// of a hierarchy therefore handles its own list.
template <class T>
void ReadFieldList(const nlohmann::json& json, T& object, ReadContext& context);
// The object is const here, so writing back cannot alter what it saves; the output goes into the
// JSON value passed first.
template <class T>
void WriteFieldList(nlohmann::json& json, const T& object, WriteContext& context);
// The destination comes first and the source second. Both have the same type T, so swapped
// arguments compile whenever both are non-const.
template <class T>
void CopyFieldList(T& to, const T& from, CopyContext& context);

}  // namespace engine

// The ## operator pastes its operands as spelled, without expanding them first. Use CAMPER_CONCAT
// instead when an operand may itself be a macro.
#define CAMPER_CONCAT_INNER(a, b) a##b
#define CAMPER_CONCAT(a, b) CAMPER_CONCAT_INNER(a, b)

// Forces one more scan of its argument. Some preprocessors, MSVC's traditional one among them,
// pass __VA_ARGS__ on as a single argument; the rescan splits it at its commas again, without
// which each step below would see the whole remaining list as one x.
#define CAMPER_EXPAND(x) x
// The end of the unrolling: one name left, so no further call.
#define CAMPER_FE_1(m, x) m(x)
// A macro cannot expand itself recursively, so every list length has its own macro, which applies
// m to the first name and passes the rest to the next shorter one. CAMPER_FE_3(m, a, b, c) becomes
// m(a), then CAMPER_FE_2(m, b, c), and ends as m(a) m(b) m(c), in list order and with no
// separator, so m must bring its own semicolon.
#define CAMPER_FE_2(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_1(m, __VA_ARGS__))
#define CAMPER_FE_3(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_2(m, __VA_ARGS__))
#define CAMPER_FE_4(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_3(m, __VA_ARGS__))
#define CAMPER_FE_5(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_4(m, __VA_ARGS__))
#define CAMPER_FE_6(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_5(m, __VA_ARGS__))
#define CAMPER_FE_7(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_6(m, __VA_ARGS__))
#define CAMPER_FE_8(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_7(m, __VA_ARGS__))
#define CAMPER_FE_9(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_8(m, __VA_ARGS__))
#define CAMPER_FE_10(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_9(m, __VA_ARGS__))
#define CAMPER_FE_11(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_10(m, __VA_ARGS__))
#define CAMPER_FE_12(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_11(m, __VA_ARGS__))
#define CAMPER_FE_13(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_12(m, __VA_ARGS__))
#define CAMPER_FE_14(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_13(m, __VA_ARGS__))
#define CAMPER_FE_15(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_14(m, __VA_ARGS__))
#define CAMPER_FE_16(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_15(m, __VA_ARGS__))
#define CAMPER_FE_17(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_16(m, __VA_ARGS__))
#define CAMPER_FE_18(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_17(m, __VA_ARGS__))
#define CAMPER_FE_19(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_18(m, __VA_ARGS__))
#define CAMPER_FE_20(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_19(m, __VA_ARGS__))
#define CAMPER_FE_21(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_20(m, __VA_ARGS__))
#define CAMPER_FE_22(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_21(m, __VA_ARGS__))
#define CAMPER_FE_23(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_22(m, __VA_ARGS__))
#define CAMPER_FE_24(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_23(m, __VA_ARGS__))
#define CAMPER_FE_25(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_24(m, __VA_ARGS__))
#define CAMPER_FE_26(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_25(m, __VA_ARGS__))
#define CAMPER_FE_27(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_26(m, __VA_ARGS__))
#define CAMPER_FE_28(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_27(m, __VA_ARGS__))
#define CAMPER_FE_29(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_28(m, __VA_ARGS__))
#define CAMPER_FE_30(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_29(m, __VA_ARGS__))
#define CAMPER_FE_31(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_30(m, __VA_ARGS__))
#define CAMPER_FE_32(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_31(m, __VA_ARGS__))
#define CAMPER_FE_33(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_32(m, __VA_ARGS__))
#define CAMPER_FE_34(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_33(m, __VA_ARGS__))
#define CAMPER_FE_35(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_34(m, __VA_ARGS__))
#define CAMPER_FE_36(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_35(m, __VA_ARGS__))
#define CAMPER_FE_37(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_36(m, __VA_ARGS__))
#define CAMPER_FE_38(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_37(m, __VA_ARGS__))
#define CAMPER_FE_39(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_38(m, __VA_ARGS__))
#define CAMPER_FE_40(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_39(m, __VA_ARGS__))
#define CAMPER_FE_41(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_40(m, __VA_ARGS__))
#define CAMPER_FE_42(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_41(m, __VA_ARGS__))
#define CAMPER_FE_43(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_42(m, __VA_ARGS__))
#define CAMPER_FE_44(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_43(m, __VA_ARGS__))
#define CAMPER_FE_45(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_44(m, __VA_ARGS__))
#define CAMPER_FE_46(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_45(m, __VA_ARGS__))
#define CAMPER_FE_47(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_46(m, __VA_ARGS__))
// The longest list. Raising the limit takes three changes that must agree: another macro here,
// another numbered parameter before NAME in CAMPER_FE_PICK, and the new macro's name at the front
// of the names in CAMPER_FOR_EACH.
#define CAMPER_FE_48(m, x, ...) m(x) CAMPER_EXPAND(CAMPER_FE_47(m, __VA_ARGS__))
// Yields its 49th argument and drops the others. The field names come first and push the macro
// names behind them to the right, so the number of fields decides which macro lands on NAME.
#define CAMPER_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                       _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, \
                       _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, NAME, ...)                             \
    NAME
// Counts the names by position, then calls the chosen macro. With three fields, CAMPER_FE_48 is
// the 4th argument and CAMPER_FE_3 the 49th, so CAMPER_FE_3 is picked; this works only while the
// macro names descend without a gap. With 49 fields the 49th argument is a field name, and an
// empty list counts as one empty name; in a field list neither compiles.
#define CAMPER_FOR_EACH(m, ...)                                                                                   \
    CAMPER_EXPAND(CAMPER_FE_PICK(__VA_ARGS__, CAMPER_FE_48, CAMPER_FE_47, CAMPER_FE_46, CAMPER_FE_45,           \
                                 CAMPER_FE_44, CAMPER_FE_43, CAMPER_FE_42, CAMPER_FE_41, CAMPER_FE_40,           \
                                 CAMPER_FE_39, CAMPER_FE_38, CAMPER_FE_37, CAMPER_FE_36, CAMPER_FE_35,           \
                                 CAMPER_FE_34, CAMPER_FE_33, CAMPER_FE_32, CAMPER_FE_31, CAMPER_FE_30,           \
                                 CAMPER_FE_29, CAMPER_FE_28, CAMPER_FE_27, CAMPER_FE_26, CAMPER_FE_25,           \
                                 CAMPER_FE_24, CAMPER_FE_23, CAMPER_FE_22, CAMPER_FE_21, CAMPER_FE_20,           \
                                 CAMPER_FE_19, CAMPER_FE_18, CAMPER_FE_17, CAMPER_FE_16, CAMPER_FE_15,           \
                                 CAMPER_FE_14, CAMPER_FE_13, CAMPER_FE_12, CAMPER_FE_11, CAMPER_FE_10,           \
                                 CAMPER_FE_9, CAMPER_FE_8, CAMPER_FE_7, CAMPER_FE_6, CAMPER_FE_5, CAMPER_FE_4,   \
                                 CAMPER_FE_3, CAMPER_FE_2, CAMPER_FE_1)(m, __VA_ARGS__))

// One list of (name, member pointer) serves reading, writing and copying alike.
#define CAMPER_VISIT_FIELD(f) visit_(#f, &CamperSelf_::f);

// Runs the visitor over the fields in list order. CamperSelf_ exists because CAMPER_VISIT_FIELD
// receives just the member's name and needs a class to qualify it. The visitor is taken by
// reference, so state it gathers carries over from field to field. Member function bodies are
// compiled as if the class were complete, so the list may stand above the members it names, as it
// does in LocalizationTable. References and bit-fields cannot be listed, since no member pointer
// can refer to them. Renaming a member also changes the name string the visitor gets.
#define CAMPER_FIELD_VISITOR(Self, ...)                                  \
    friend struct ::engine::FieldAccess;                                 \
    using CamperSelf_ = Self;                                            \
    template <class Visit_>                                              \
    static void CamperVisitFields_(Visit_& visit_) {                     \
        CAMPER_FOR_EACH(CAMPER_VISIT_FIELD, __VA_ARGS__)                 \
    }

// Leaves the access at private, so whatever follows in the class needs its own label. The
// qualified Base:: calls skip virtual dispatch, which would otherwise come straight back to this
// override. The cast in CopyFieldsFrom is unchecked: the source must really be a Self or derived
// from it, which CopyTree ensures by creating each copy from its source's own dynamic type. Self
// and Base are single macro arguments, so a type with a comma in its template arguments needs an
// alias.
#define CAMPER_FIELDS(Self, Base, ...)                                                                 \
public:                                                                                              \
    void ReadFields(const ::nlohmann::json& json_, ::engine::ReadContext& context_) override {       \
        Base::ReadFields(json_, context_);                                                           \
        ::engine::ReadFieldList(json_, *this, context_);                                             \
    }                                                                                                \
    void WriteFields(::nlohmann::json& json_, ::engine::WriteContext& context_) const override {     \
        Base::WriteFields(json_, context_);                                                          \
        ::engine::WriteFieldList(json_, *this, context_);                                            \
    }                                                                                                \
    void CopyFieldsFrom(const ::engine::Object& source_, ::engine::CopyContext& context_) override { \
        Base::CopyFieldsFrom(source_, context_);                                                     \
        ::engine::CopyFieldList(*this, static_cast<const Self&>(source_), context_);                 \
    }                                                                                                \
                                                                                                     \
private:                                                                                             \
    CAMPER_FIELD_VISITOR(Self, __VA_ARGS__)

// The same three methods without virtual dispatch or a base call, so fields inherited from another
// struct are not handled unless they are listed too. CopyFieldsFrom takes a Self directly and
// needs no cast. No access label is added: the methods and the visitor get the access in force
// where the macro stands.
#define CAMPER_RECORD(Self, ...)                                                              \
    void ReadFields(const ::nlohmann::json& json_, ::engine::ReadContext& context_) {         \
        ::engine::ReadFieldList(json_, *this, context_);                                      \
    }                                                                                         \
    void WriteFields(::nlohmann::json& json_, ::engine::WriteContext& context_) const {       \
        ::engine::WriteFieldList(json_, *this, context_);                                     \
    }                                                                                         \
    void CopyFieldsFrom(const Self& other_, ::engine::CopyContext& context_) {                \
        ::engine::CopyFieldList(*this, other_, context_);                                     \
    }                                                                                         \
    CAMPER_FIELD_VISITOR(Self, __VA_ARGS__)

// In the class's source, at namespace scope outside any namespace but the engine's.
#define CAMPER_DEFINE_FIELDS(...)                                                                         \
    template void ::engine::ReadFieldList<__VA_ARGS__>(const ::nlohmann::json&, __VA_ARGS__&,             \
                                                       ::engine::ReadContext&);                           \
    template void ::engine::WriteFieldList<__VA_ARGS__>(::nlohmann::json&, const __VA_ARGS__&,            \
                                                        ::engine::WriteContext&);                         \
    template void ::engine::CopyFieldList<__VA_ARGS__>(__VA_ARGS__&, const __VA_ARGS__&, ::engine::CopyContext&);
