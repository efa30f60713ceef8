#include "platform/iprofile.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Line {
    bool isEntry = false;
    IString key;   // entries
    IString value; // entries, unescaped
    IString raw;   // everything else, byte for byte
};

struct Section {
    IString name;
    std::vector<Line> lines;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

IString trimmed(const IString& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool isBlankLine(const Line& line)
{
    return !line.isEntry && trimmed(line.raw).find_first_not_of('\r') == IString::npos;
}

// A backslash is an escape only before "n", "r" or another backslash, so most values need none.
IString escaped(const IString& value)
{
    IString out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            char next = i + 1 < value.size() ? value[i + 1] : '\0';
            bool ambiguous = next == 'n' || next == 'r' || next == '\\' || next == '\n' || next == '\r';
            out += ambiguous ? "\\\\" : "\\";
        } else {
            out += c;
        }
    }
    return out;
}

IString unescaped(const IString& text)
{
    IString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\\' && (next == 'n' || next == 'r' || next == '\\')) {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void checkKeyName(const IString& key)
{
    bool bad = key.empty() || key.find_first_of("=\r\n") != IString::npos || isBlank(key.front()) ||
               isBlank(key.back()) || key.front() == '[' || key.front() == ';' || key.front() == '#';
    if (bad)
        throw IException("Invalid profile key name \"" + key + "\"");
}

void checkApplicationName(const IString& name)
{
    bool bad = name.empty() || name.find_first_of("]\r\n") != IString::npos || isBlank(name.front()) ||
               isBlank(name.back());
    if (bad)
        throw IException("Invalid profile application name \"" + name + "\"");
}

std::string errorText(const std::string& what, const std::string& path, int error)
{
    return what + " \"" + path + "\": " + std::strerror(error);
}

// Writes to the file a symbolic link names rather than replacing the link.
std::string resolvedPath(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto target = std::filesystem::canonical(path, ec);
        if (!ec)
            return target.string();
    }
    return path;
}

std::string directoryOf(const std::string& path)
{
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string temporaryFor(const std::string& target)
{
    return target + "." + std::to_string(::getpid()) + ".tmp";
}

// Temporaries of `target` left by writers that were killed mid-write: "<name>.<pid>.tmp" whose process
// is gone. A writer at work is alive and holds a lock on its temporary, so it is never touched.
void removeStaleTemporaries(const std::string& target)
{
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(target).filename().string() + ".";
    const std::string suffix = ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(directoryOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::stol(digits);
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        // A writer of another PID namespace may have the same number; it holds the lock while it writes.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

IProfile::ReplaceHook& replaceHook()
{
    static IProfile::ReplaceHook hook;
    return hook;
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The caller holds the writers' lock of `path`.
void replaceFile(const std::string& path, const std::string& contents)
{
    const std::string target = resolvedPath(path);
    const std::string temporary = temporaryFor(target);

    // A stale temporary (left by a crash) goes first; O_EXCL then refuses anything planted in between.
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        throw IAccessError(errorText("Cannot create the temporary profile", temporary, errno));
    // Held until the temporary is renamed or removed: another instance's clean-up leaves it alone.
    ::flock(fd, LOCK_EX);

    auto fail = [&](const std::string& what, int error) {
        ::unlink(temporary.c_str());
        ::close(fd);
        throw IAccessError(errorText(what, target, error));
    };

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, contents) || ::fsync(fd) != 0)
        fail("Cannot write the profile", errno);

    if (replaceHook()) {
        try {
            replaceHook()(temporary);
        } catch (...) {
            ::unlink(temporary.c_str());
            ::close(fd);
            throw;
        }
    }

    if (::rename(temporary.c_str(), target.c_str()) != 0)
        fail("Cannot replace the profile", errno);
    ::close(fd);
    removeStaleTemporaries(target);

    // Make the rename itself durable; the new file is in place whether or not this succeeds.
    int dir = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The lock every writer of a profile holds from reading the file to replacing it. It cannot be on the
// profile itself, whose file each write replaces, so it is an flock on "<name>.lock" beside the file
// (where a symbolic link leads), which no one ever removes: a writer waiting on a removed lock file
// would take its lock alone. Within this process a mutex comes first, as writers share the temporary's
// name and a file system may lock for the process rather than for each open file.
class WriterLock {
  public:
    explicit WriterLock(const std::string& path) : inProcess_(mutex())
    {
        const std::string name = resolvedPath(path) + ".lock";
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno == EACCES) // another user's lock file, which flock locks all the same
            fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0)
            throw IAccessError(errorText("Cannot open the lock of the profile", path, errno));
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                throw IAccessError(errorText("Cannot lock the profile", path, error));
            }
        }
    }
    // Unlocked before the close, in case a child process holds a copy of the descriptor.
    ~WriterLock()
    {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

  private:
    static std::mutex& mutex()
    {
        static std::mutex writers;
        return writers;
    }

    std::unique_lock<std::mutex> inProcess_;
    int fd_ = -1;
};

// The bytes of the profile; a missing file has none.
std::string readProfile(const std::string& fileName)
{
    // Non-blocking, so that a FIFO in the profile's place cannot hang the open.
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        throw IAccessError(errorText("Cannot open the profile", fileName, errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IAccessError("The profile \"" + fileName + "\" is not a file");
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            throw IAccessError(errorText("Cannot read the profile", fileName, error));
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// What the file holds.
struct Contents {
    std::vector<IString> preamble; // lines before the first section
    std::vector<Section> sections;

    void parse(const std::string& bytes);
    std::string serialized() const;
    const Section* section(const IString& name) const;
    void replace(const IString& key, const IString& value, const IString& applicationName);
};

} // namespace

struct IProfile::Data {
    std::string fileName;
    IString defaultApplication;
    Contents contents;

    const IString& application(const IString& given) const;
    const Line* entry(const IString& key, const IString& applicationName) const;
};

struct IProfile::Update {
    explicit Update(const std::string& fileName) : lock(fileName) {}

    WriterLock lock;
    Contents before; // the profile in memory before the update
};

void Contents::parse(const std::string& bytes)
{
    Section* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        IString raw = bytes.substr(start, end - start);
        start = end + 1;

        IString text = raw;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        IString bare = trimmed(text);

        if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') {
            IString name = trimmed(bare.substr(1, bare.size() - 2));
            auto found = std::find_if(sections.begin(), sections.end(),
                                      [&](const Section& s) { return s.name == name; });
            if (found == sections.end()) {
                sections.push_back(Section{name, {}});
                current = &sections.back();
            } else {
                current = &*found; // a repeated header continues the earlier section
            }
            continue;
        }

        Line line;
        size_t equals = text.find('=');
        bool comment = bare.empty() || bare.front() == ';' || bare.front() == '#';
        if (current && !comment && equals != IString::npos && !trimmed(text.substr(0, equals)).empty()) {
            line.isEntry = true;
            line.key = trimmed(text.substr(0, equals));
            line.value = unescaped(text.substr(equals + 1));
        } else {
            line.raw = raw;
        }
        if (current)
            current->lines.push_back(std::move(line));
        else
            preamble.push_back(std::move(line.raw));
    }
}

std::string Contents::serialized() const
{
    std::string out;
    for (const auto& raw : preamble)
        out += raw + '\n';
    for (const auto& s : sections) {
        out += '[' + s.name + "]\n";
        for (const auto& line : s.lines)
            out += line.isEntry ? line.key + '=' + escaped(line.value) + '\n' : line.raw + '\n';
    }
    return out;
}

const IString& IProfile::Data::application(const IString& given) const
{
    const IString& name = given.empty() ? defaultApplication : given;
    if (name.empty())
        throw IException("No profile application name");
    checkApplicationName(name);
    return name;
}

const Section* Contents::section(const IString& name) const
{
    auto found =
        std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.name == name; });
    return found == sections.end() ? nullptr : &*found;
}

const Line* IProfile::Data::entry(const IString& key, const IString& applicationName) const
{
    checkKeyName(key);
    const Section* s = contents.section(application(applicationName));
    if (!s)
        return nullptr;
    for (const auto& line : s->lines) {
        if (line.isEntry && line.key == key)
            return &line;
    }
    return nullptr;
}

// `key` and `name` have been checked.
void Contents::replace(const IString& key, const IString& value, const IString& name)
{
    auto found =
        std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.name == name; });
    if (found == sections.end()) {
        // Keep a blank line between sections, as a person would write them.
        if (!sections.empty() &&
            (sections.back().lines.empty() || !isBlankLine(sections.back().lines.back())))
            sections.back().lines.push_back(Line{});
        else if (sections.empty() && !preamble.empty() && !trimmed(preamble.back()).empty())
            preamble.push_back(IString());
        sections.push_back(Section{name, {}});
        found = sections.end() - 1;
    }
    auto& lines = found->lines;
    auto first =
        std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.isEntry && l.key == key; });
    if (first != lines.end()) {
        first->value = value;
        // Later duplicates of a hand-edited file would only mislead a reader of the file.
        lines.erase(
            std::remove_if(first + 1, lines.end(), [&](const Line& l) { return l.isEntry && l.key == key; }),
            lines.end());
        return;
    }
    // A new key goes after the section's last entry, ahead of the blank lines that part it from the next.
    auto lastEntry = std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return l.isEntry; });
    Line line;
    line.isEntry = true;
    line.key = key;
    line.value = value;
    lines.insert(lastEntry.base(), std::move(line));
}

IProfile::IProfile(const IString& fileName) : data_(std::make_unique<Data>())
{
    if (fileName.empty())
        throw IAccessError("No profile file name");
    data_->fileName = fileName;
    data_->contents.parse(readProfile(fileName));
}

IProfile::~IProfile() = default;

IProfile& IProfile::setDefaultApplicationName(const IString& applicationName)
{
    checkApplicationName(applicationName);
    data_->defaultApplication = applicationName;
    return *this;
}

const IString& IProfile::defaultApplicationName() const
{
    return data_->defaultApplication;
}

bool IProfile::containsKeyName(const IString& keyName, const IString& applicationName) const
{
    return data_->entry(keyName, applicationName) != nullptr;
}

long IProfile::integerWithKey(const IString& keyName, const IString& applicationName) const
{
    const Line* line = data_->entry(keyName, applicationName);
    if (!line)
        throw IAccessError("No profile key \"" + keyName + "\"");
    IString text = trimmed(line->value);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-')
        ++begin;
    long value = 0;
    auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end || begin == end)
        throw IAccessError("Profile key \"" + keyName + "\" holds no integer");
    return value;
}

IString IProfile::elementWithKey(const IString& keyName, const IString& applicationName) const
{
    const Line* line = data_->entry(keyName, applicationName);
    if (!line)
        throw IAccessError("No profile key \"" + keyName + "\"");
    return line->value;
}

IProfile& IProfile::addOrReplaceElementWithKey(const IString& keyName, const IString& data,
                                               const IString& applicationName)
{
    checkKeyName(keyName);
    const IString name = data_->application(applicationName);
    if (update_) {
        data_->contents.replace(keyName, data, name);
        return *this;
    }
    beginUpdate();
    data_->contents.replace(keyName, data, name);
    return commitUpdate();
}

IProfile& IProfile::addOrReplaceElementWithKey(const IString& keyName, long data,
                                               const IString& applicationName)
{
    return addOrReplaceElementWithKey(keyName, IString(std::to_string(data)), applicationName);
}

IProfile& IProfile::beginUpdate()
{
    if (update_)
        throw IException("The profile \"" + data_->fileName + "\" is already being updated");
    auto update = std::make_unique<Update>(data_->fileName);
    Contents now;
    now.parse(readProfile(data_->fileName));
    update->before = std::exchange(data_->contents, std::move(now));
    update_ = std::move(update);
    return *this;
}

IProfile& IProfile::commitUpdate()
{
    if (!update_)
        throw IException("No update of the profile \"" + data_->fileName + "\" to commit");
    // The lock goes with this, however the replace ends.
    std::unique_ptr<Update> update = std::move(update_);
    try {
        replaceFile(data_->fileName, data_->contents.serialized());
    } catch (...) {
        data_->contents = std::move(update->before);
        throw;
    }
    return *this;
}

void IProfile::abandonUpdate()
{
    if (!update_)
        return;
    data_->contents = std::move(update_->before);
    update_.reset();
}

IString IProfile::temporaryFileName(const IString& fileName)
{
    return temporaryFor(resolvedPath(fileName));
}

void IProfile::setReplaceHook(ReplaceHook hook)
{
    replaceHook() = std::move(hook);
}
