#pragma once

#include <QString>

#include <memory>

namespace platform {

// The general pasteboard. It keeps its text in memory until the program hands it the system
// clipboard through `setBackend` (the UI layer does, as it owns the GUI application);
// tests keep the memory pasteboard, so they never touch the desktop's clipboard.
class Pasteboard {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual QString text() const = 0;
        virtual void setText(const QString& text) = 0;
    };

    static Pasteboard& general();

    QString string() const;
    void setString(const QString& text);

    // A null backend returns to the memory pasteboard.
    void setBackend(std::unique_ptr<Backend> backend);
    bool usesMemory() const { return backend_ == nullptr; }

private:
    QString memory_;
    std::unique_ptr<Backend> backend_;
};

} // namespace platform
