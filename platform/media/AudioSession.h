#pragma once

namespace platform {

// The application's audio session. There is no system mixer policy to negotiate with here, so
// the session only keeps what was set, for code that reads it back and re-applies it.
class AudioSession {
public:
    enum class Category { SoloAmbient, Playback };
    enum CategoryOption : unsigned { MixWithOthers = 1, DuckOthers = 2 };

    static AudioSession& sharedInstance();

    Category category() const { return category_; }
    unsigned categoryOptions() const { return options_; }
    bool isActive() const { return active_; }

    // Both always succeed.
    bool setCategory(Category category, unsigned options);
    bool setActive(bool active);

private:
    Category category_ = Category::SoloAmbient;
    unsigned options_ = 0;
    bool active_ = false;
};

} // namespace platform
