#pragma once

#include "Engine/UIDocument/VisualElement.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The element kinds a layout file can name, by full type name, with the typed attributes each
// takes from the file. Registered once per process, beside the types. Main thread only.
class ElementFactory {
public:
    struct Attribute {
        enum class Type { Float, Text, Enum };
        std::string name;
        Type type = Type::Text;
        float minimum = 0;                   // floats below are raised to it
        std::vector<std::string> enumNames;  // by value, 0 first
        std::function<void(VisualElement&, float)> setFloat;
        std::function<void(VisualElement&, const std::string&)> setText;
        std::function<void(VisualElement&, int)> setEnum;
    };
    struct Kind {
        std::string name;
        std::function<std::shared_ptr<VisualElement>()> create;
        std::vector<Attribute> attributes;
        const Attribute* FindAttribute(std::string_view name) const;
    };

    template <typename T>
    class Builder {
    public:
        explicit Builder(Kind& kind) : kind_(kind) {}
        // A float attribute; a value below `minimum` reads as `minimum`.
        Builder& Float(std::string name, std::function<void(T&, float)> set, float minimum = 0) {
            Attribute a;
            a.name = std::move(name);
            a.type = Attribute::Type::Float;
            a.minimum = minimum;
            a.setFloat = [set = std::move(set)](VisualElement& e, float v) { set(static_cast<T&>(e), v); };
            kind_.attributes.push_back(std::move(a));
            return *this;
        }
        Builder& Text(std::string name, std::function<void(T&, const std::string&)> set) {
            Attribute a;
            a.name = std::move(name);
            a.type = Attribute::Type::Text;
            a.setText = [set = std::move(set)](VisualElement& e, const std::string& v) { set(static_cast<T&>(e), v); };
            kind_.attributes.push_back(std::move(a));
            return *this;
        }
        // An enumeration by the names of its values (any case), value 0 first.
        Builder& Enum(std::string name, std::vector<std::string> names, std::function<void(T&, int)> set) {
            Attribute a;
            a.name = std::move(name);
            a.type = Attribute::Type::Enum;
            a.enumNames = std::move(names);
            a.setEnum = [set = std::move(set)](VisualElement& e, int v) { set(static_cast<T&>(e), v); };
            kind_.attributes.push_back(std::move(a));
            return *this;
        }

    private:
        Kind& kind_;
    };

    // Registers (or replaces) a kind made by T's default constructor.
    template <typename T>
    static Builder<T> Register(std::string typeName) {
        return Register<T>(std::move(typeName), [] { return std::make_shared<T>(); });
    }
    // The same with a factory of its own: elements a layout makes may start unlike those made in code.
    template <typename T>
    static Builder<T> Register(std::string typeName, std::function<std::shared_ptr<T>()> make) {
        static_assert(std::is_base_of_v<VisualElement, T>);
        Kind& kind = Add(typeName);
        kind.create = [make = std::move(make)] { return std::static_pointer_cast<VisualElement>(make()); };
        return Builder<T>(kind);
    }

    static const Kind* Find(std::string_view typeName);
    // A new element of the kind, its kind name set; none for an unknown kind.
    static std::shared_ptr<VisualElement> Create(std::string_view typeName);

private:
    static Kind& Add(const std::string& typeName);
    static std::vector<std::unique_ptr<Kind>>& Kinds();
};

}  // namespace engine
