// StaticStartValues: a set of statics of one lifetime and the values they start with, put back on
// request. Made as a namespace-scope object next to the statics' definitions, it copies the values
// during dynamic initialisation (statics with constant initialisers already hold theirs then, so each
// start value is written once, at the static's definition) and joins one program-wide list.
//
// The lifetime says when the game puts a static back:
// - kLevel: every level load and every level restart, before the level's actors are made;
// - kGame: a new game (New game, or a level chosen from the menus), before its first level loads;
// - kProgram: only restoreAll(), which the test world runs between cases and the application at its
//   close; the game keeps these for the whole run or builds them again itself.
// restoreAll() puts back every static of every lifetime.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

enum class StaticLifetime { kProgram, kGame, kLevel };

class RegisteredStatics {
public:
    RegisteredStatics(const RegisteredStatics&) = delete;
    RegisteredStatics& operator=(const RegisteredStatics&) = delete;

    // Every registered static back to its start value. Touches no object.
    static void restoreAll() {
        for (const RegisteredStatics* s = head(); s; s = s->m_next) s->restore();
    }
    // Every registered static of one lifetime back to its start value.
    static void restore(StaticLifetime lifetime) {
        for (const RegisteredStatics* s = head(); s; s = s->m_next)
            if (s->m_lifetime == lifetime) s->restore();
    }
    // For the check that nothing is forgotten: the registered slots, every one moved away from its
    // start value, and the slots (by address) that are not at their start value.
    [[nodiscard]] static size_t slotCountAll() {
        size_t n = 0;
        for (const RegisteredStatics* s = head(); s; s = s->m_next) n += s->slotCount();
        return n;
    }
    [[nodiscard]] static size_t slotCount(StaticLifetime lifetime) {
        size_t n = 0;
        for (const RegisteredStatics* s = head(); s; s = s->m_next)
            if (s->m_lifetime == lifetime) n += s->slotCount();
        return n;
    }
    static void moveAll() {
        for (const RegisteredStatics* s = head(); s; s = s->m_next) s->move();
    }
    static void move(StaticLifetime lifetime) {
        for (const RegisteredStatics* s = head(); s; s = s->m_next)
            if (s->m_lifetime == lifetime) s->move();
    }
    [[nodiscard]] static std::vector<const void*> slotsAwayFromStart() {
        std::vector<const void*> away;
        for (const RegisteredStatics* s = head(); s; s = s->m_next) s->collectAway(away);
        return away;
    }
    [[nodiscard]] static std::vector<const void*> slotsAwayFromStart(StaticLifetime lifetime) {
        std::vector<const void*> away;
        for (const RegisteredStatics* s = head(); s; s = s->m_next)
            if (s->m_lifetime == lifetime) s->collectAway(away);
        return away;
    }

    virtual void restore() const = 0;

protected:
    explicit RegisteredStatics(StaticLifetime lifetime) : m_next(head()), m_lifetime(lifetime) { head() = this; }
    ~RegisteredStatics() = default;

    [[nodiscard]] virtual size_t slotCount() const = 0;
    virtual void move() const = 0;
    virtual void collectAway(std::vector<const void*>& away) const = 0;

private:
    static const RegisteredStatics*& head() {
        static constinit const RegisteredStatics* first = nullptr;
        return first;
    }
    const RegisteredStatics* m_next;
    StaticLifetime m_lifetime;
};

namespace static_start_values_detail {

// A start value kept as its bytes: plain values, pointers, arrays and structs of them alike.
template <class T>
struct Slot {
    static_assert(std::is_trivially_copyable_v<T>, "a registered static is a plain value");
    explicit Slot(T* at) : slot(at) { std::memcpy(start, static_cast<const void*>(at), sizeof(T)); }
    void restore() const { std::memcpy(static_cast<void*>(slot), start, sizeof(T)); }
    [[nodiscard]] bool atStart() const { return std::memcmp(static_cast<const void*>(slot), start, sizeof(T)) == 0; }
    void move() const {
        if constexpr (std::is_same_v<std::remove_all_extents_t<T>, bool>) {
            auto* flags = reinterpret_cast<unsigned char*>(slot);
            for (size_t i = 0; i < sizeof(T); ++i) flags[i] = start[i] ? 0 : 1;
        } else {
            auto* bytes = reinterpret_cast<unsigned char*>(slot);
            for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(~start[i]);
        }
    }
    T* slot;
    unsigned char start[sizeof(T)];
};

// Atomics are loaded and stored, never copied as bytes.
template <class T>
struct Slot<std::atomic<T>> {
    explicit Slot(std::atomic<T>* at) : slot(at), start(at->load()) {}
    void restore() const { slot->store(start); }
    [[nodiscard]] bool atStart() const { return slot->load() == start; }
    void move() const {
        if constexpr (std::is_same_v<T, bool>) slot->store(!start);
        else slot->store(static_cast<T>(~start));
    }
    std::atomic<T>* slot;
    T start;
};

}  // namespace static_start_values_detail

template <class... T>
class StaticStartValues final : public RegisteredStatics {
public:
    explicit StaticStartValues(StaticLifetime lifetime, T*... slots)
        : RegisteredStatics(lifetime), m_slots(static_start_values_detail::Slot<T>(slots)...) {}

    void restore() const override {
        std::apply([](const auto&... s) { (s.restore(), ...); }, m_slots);
    }

private:
    [[nodiscard]] size_t slotCount() const override { return sizeof...(T); }
    void move() const override {
        std::apply([](const auto&... s) { (s.move(), ...); }, m_slots);
    }
    void collectAway(std::vector<const void*>& away) const override {
        std::apply([&](const auto&... s) { ((s.atStart() ? void() : away.push_back(s.slot)), ...); }, m_slots);
    }

    std::tuple<static_start_values_detail::Slot<T>...> m_slots;
};
