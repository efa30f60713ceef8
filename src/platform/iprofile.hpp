#pragma once
// A profile: a text INI file with one section per application and text or integer values under keys.
//
//   [ORLM]
//   CONST=7
//   CITY=Pelko, Colorado
//
// Values are stored as they are (code page 850 bytes, blanks kept); the only escapes are "\n" and "\r"
// for line breaks and "\\" for a backslash that would otherwise read as one of them. Integers are
// decimal. Keys keep the order in which they were first written; lines the profile does not understand
// (comments, other sections) are kept as they are.
//
// The file is read when the profile is opened. A change is written at once: the whole file goes to a
// temporary file in the same folder, which is synced and then renamed over the old one, so the file on
// disk is always either the old or the new one. Several programs may share the file: every writer holds
// an exclusive lock (on "<name>.lock" beside it) from reading the file as it is now to the replace, so a
// write never puts back what another writer changed in the meantime.
#include "platform/iexception.hpp"
#include "platform/istring.hpp"

#include <functional>
#include <memory>

class IProfile {
  public:
    // Opens the profile `fileName` (a bare name is in the current directory). A missing file is an empty
    // profile, created by the first write. Raises IAccessError when the file exists but cannot be read.
    explicit IProfile(const IString& fileName);
    ~IProfile();
    IProfile(const IProfile&) = delete;
    IProfile& operator=(const IProfile&) = delete;

    // The application used by every operation that is given no application name of its own.
    IProfile& setDefaultApplicationName(const IString& applicationName);
    const IString& defaultApplicationName() const;

    // In each of the following an empty application name means the default application. Key and
    // application names that a line of the file could not hold (empty, with "=", "]" or a line break)
    // raise IException.
    bool containsKeyName(const IString& keyName, const IString& applicationName = IString()) const;
    // Raises IAccessError when the key is missing or its value is not a decimal integer.
    long integerWithKey(const IString& keyName, const IString& applicationName = IString()) const;
    // Raises IAccessError when the key is missing.
    IString elementWithKey(const IString& keyName, const IString& applicationName = IString()) const;

    // Outside an update: take the lock, read the file as it is now, write the value and save the file;
    // raise IAccessError when the file cannot be read or written, in which case the profile on disk and in
    // memory stays as it was. Inside an update: change the profile in memory only.
    IProfile& addOrReplaceElementWithKey(const IString& keyName, const IString& data,
                                         const IString& applicationName = IString());
    IProfile& addOrReplaceElementWithKey(const IString& keyName, long data,
                                         const IString& applicationName = IString());

    // Several writes as one change of the file. beginUpdate waits for the lock and reads the file again
    // as it is now; until commitUpdate no other writer changes it, and the reads see the file with this
    // update's writes. commitUpdate saves them all with one replace and gives up the lock; when that
    // fails (IAccessError) the file is unchanged and the profile in memory is again what it was before
    // beginUpdate. abandonUpdate, and the destructor, give up the lock and forget the update's writes.
    // beginUpdate raises IAccessError when the lock cannot be taken or the file cannot be read, and
    // IException when an update is already open. An update belongs to the thread that began it; while
    // it is open, no other profile object of that thread may write (it would wait for ever).
    IProfile& beginUpdate();
    IProfile& commitUpdate();
    void abandonUpdate();

    // The temporary file a write of `fileName` goes through in this process.
    static IString temporaryFileName(const IString& fileName);

    // For tests: called with the temporary file's name after it has been written and synced, just before
    // it replaces the profile, with the lock held. An exception from the hook abandons the write. An empty
    // hook removes it.
    using ReplaceHook = std::function<void(const IString& temporaryFileName)>;
    static void setReplaceHook(ReplaceHook hook);

  private:
    struct Data;
    struct Update;
    std::unique_ptr<Data> data_;
    std::unique_ptr<Update> update_; // while an update is open
};
