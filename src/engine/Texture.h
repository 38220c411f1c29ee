#pragma once

#include <string>

namespace engine {

// A decoded image the renderer can draw. The platform decides what lives behind it.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int GetPixelsWide() const = 0;
    virtual int GetPixelsHigh() const = 0;
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    std::string m_name;
};

}  // namespace engine
