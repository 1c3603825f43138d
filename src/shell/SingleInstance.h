#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace shell {

// One running copy per user session and database: a lock file in the
// session's runtime folder, keyed on the connection text.
class SingleInstance {
public:
    explicit SingleInstance(const QString& key);
    ~SingleInstance();
    // True when this copy holds the lock; false when another copy does.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace shell
