// The builders behind a class's published tables:
//
//   KVR_IMPLEMENT_CLASS(TLabel, TCustomLabel) {
//       info.Properties = {
//           Prop<&TLabel::GetCaption, &TLabel::SetCaption>("Caption", TypeInfoTCaption()),
//           Prop<&TLabel::FAlignment, &TLabel::SetAlignment>("Alignment")
//               .WithDefault(taLeftJustify),
//           Prop<&TLabel::FOnClick>("OnClick"),
//       };
//   }
//
// A getter is a const member function or a data member; a setter a member function taking the
// value (by value or const reference), a data member, or nothing (read-only).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

namespace kvr_detail {

template <class T> struct IsSetType : std::false_type {};
template <class E> struct IsSetType<TSet<E>> : std::true_type {};
template <class T> struct IsBoolOfType : std::false_type {};
template <class Tag, class Rep> struct IsBoolOfType<TBoolOf<Tag, Rep>> : std::true_type {};
template <class... A> std::true_type EventProbe(const TEvent<A...>*);
std::false_type EventProbe(...);
template <class T>
constexpr bool IsEventType = decltype(EventProbe(static_cast<T*>(nullptr)))::value;
template <class T>
constexpr bool IsObjectPointer =
    std::conjunction_v<std::is_pointer<T>, std::is_base_of<TObject, std::remove_pointer_t<T>>>;

template <auto M> struct Getter;
template <class C, class T, T C::*M>
requires(!std::is_function_v<T>) struct Getter<M> {
    using Class = C;
    using Value = std::remove_cv_t<T>;
    static const T& Get(const C* c) { return c->*M; }
};
template <class C, class R, R (C::*M)() const> struct Getter<M> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    static R Get(const C* c) { return (c->*M)(); }
};

template <auto M> struct Setter;
template <> struct Setter<nullptr> { static constexpr bool Present = false; };
template <class C, class T, T C::*M>
requires(!std::is_function_v<T>) struct Setter<M> {
    static constexpr bool Present = true;
    template <class V> static void Set(C* c, V&& v) { c->*M = std::forward<V>(v); }
};
template <class C, class P, void (C::*M)(P)> struct Setter<M> {
    static constexpr bool Present = true;
    template <class V> static void Set(C* c, V&& v) { (c->*M)(std::forward<V>(v)); }
};

template <class V> PTypeInfo DefaultTypeInfo() {
    if constexpr (IsObjectPointer<V>)
        return ClassTypeInfo<std::remove_pointer_t<V>>();
    else
        return TypeInfo<V>();
}

template <class V> int64_t ToOrd(const V& v) {
    if constexpr (IsSetType<V>::value)
        return v.ToOrd();
    else if constexpr (IsBoolOfType<V>::value)
        return v.Value;
    else if constexpr (std::is_same_v<V, bool>)
        return v ? 1 : 0;
    else
        return static_cast<int64_t>(v);
}
template <class V> V FromOrd(int64_t ord) {
    if constexpr (IsSetType<V>::value) {
        return V::FromOrd(static_cast<uint32_t>(ord));
    } else if constexpr (IsBoolOfType<V>::value) {
        V v;
        v.Value = static_cast<decltype(v.Value)>(ord);
        return v;
    } else if constexpr (std::is_same_v<V, bool>) {
        return ord != 0;
    } else {
        return static_cast<V>(ord);
    }
}

// One per method for the whole process: the writer names a handler by comparing its address
// with the class's method table, which another library may have filled.
template <auto M, class... A> KVR_SHARED void MethodThunk(TObject* self, A... args) {
    using C = typename Getter<M>::Class;
    (static_cast<C*>(self)->*M)(std::forward<A>(args)...);
}
template <auto M, class... A> void* ThunkOf(const TEvent<A...>*) {
    return reinterpret_cast<void*>(&MethodThunk<M, A...>);
}

} // namespace kvr_detail

// A member function's Getter specialisation also serves to name its class for method thunks.
namespace kvr_detail {
template <class C, class... P, void (C::*M)(P...)> struct Getter<M> { using Class = C; };
} // namespace kvr_detail

namespace kvr_detail {
template <auto M> struct MethodBinding;
template <class C, class... P, void (C::*M)(P...)> struct MethodBinding<M> {
    static void* Thunk() { return reinterpret_cast<void*>(&MethodThunk<M, P...>); }
};
} // namespace kvr_detail

// A handler that calls member function M of self, as a method pointer: `FFont->OnChange =
// MethodOf<&TControl::FontChanged>(this);` holds no closure, so it costs no allocation.
template <auto M> TMethod MethodOf(TObject* self) {
    return {kvr_detail::MethodBinding<M>::Thunk(), self};
}

template <auto Get, auto Set = nullptr> TPropInfo Prop(const char* name, PTypeInfo type = nullptr) {
    using G = kvr_detail::Getter<Get>;
    using S = kvr_detail::Setter<Set>;
    using C = typename G::Class;
    using V = typename G::Value;
    TPropInfo p;
    p.Name = name;
    p.PropType = type ? type : kvr_detail::DefaultTypeInfo<V>();
    if constexpr (std::is_same_v<V, std::string>) {
        p.GetStr = [](const TObject* o) { return std::string(G::Get(static_cast<const C*>(o))); };
        if constexpr (S::Present)
            p.SetStr = [](TObject* o, const std::string& v) { S::Set(static_cast<C*>(o), v); };
    } else if constexpr (std::is_floating_point_v<V>) {
        p.GetFloat = [](const TObject* o) {
            return static_cast<double>(G::Get(static_cast<const C*>(o)));
        };
        if constexpr (S::Present)
            p.SetFloat = [](TObject* o, double v) {
                S::Set(static_cast<C*>(o), static_cast<V>(v));
            };
    } else if constexpr (kvr_detail::IsObjectPointer<V>) {
        using Target = std::remove_pointer_t<V>;
        p.GetObj = [](const TObject* o) -> TObject* { return G::Get(static_cast<const C*>(o)); };
        if constexpr (S::Present)
            p.SetObj = [](TObject* o, TObject* v) {
                S::Set(static_cast<C*>(o), v ? v->As<Target>() : static_cast<Target*>(nullptr));
            };
    } else if constexpr (kvr_detail::IsEventType<V>) {
        p.GetMethod = [](const TObject* o) { return G::Get(static_cast<const C*>(o)).Method(); };
        if constexpr (S::Present)
            p.SetMethod = [](TObject* o, const TMethod& m) { S::Set(static_cast<C*>(o), V(m)); };
    } else {
        static_assert(std::is_integral_v<V> || std::is_enum_v<V> ||
                          kvr_detail::IsSetType<V>::value || kvr_detail::IsBoolOfType<V>::value,
                      "unsupported published property type");
        p.GetOrd = [](const TObject* o) {
            return kvr_detail::ToOrd<V>(G::Get(static_cast<const C*>(o)));
        };
        if constexpr (S::Present)
            p.SetOrd = [](TObject* o, int64_t v) {
                S::Set(static_cast<C*>(o), kvr_detail::FromOrd<V>(v));
            };
        if constexpr (kvr_detail::IsSetType<V>::value) {
            p.GetSet = [](const TObject* o) { return G::Get(static_cast<const C*>(o)).ToBits(); };
            if constexpr (S::Present)
                p.SetSet = [](TObject* o, const TSetBits& v) {
                    S::Set(static_cast<C*>(o), V::FromBits(v));
                };
        }
    }
    return p;
}

// A stored rule from a const member function returning bool.
template <auto M> bool (*StoredBy())(const TObject*) {
    using C = typename kvr_detail::Getter<M>::Class;
    return [](const TObject* o) { return static_cast<bool>((static_cast<const C*>(o)->*M)()); };
}

// A published method: `Method<&TMyForm::FormShow, TNotifyEvent>("FormShow")`.
template <auto M, class E> TMethodEntry Method(const char* name) {
    return {name, TypeInfo<E>(), kvr_detail::ThunkOf<M>(static_cast<const E*>(nullptr))};
}

// An event bound to a member function of an object, as a form file would bind it.
template <auto M, class E = TNotifyEvent, class C> E Bind(C* object) {
    return E(TMethod{kvr_detail::ThunkOf<M>(static_cast<const E*>(nullptr)), object});
}

#pragma GCC visibility pop
