#pragma once
// The star database "ORLM.DB", read whole into one buffer at start-up and served in place:
// stars (brightest first), constellation figure points, deep-sky objects and star names.
// A missing, unreadable or damaged file ends the program after a message box, with exit code 1.
#include "astronomy/star_records.hpp"
#include "astronomy/unit_vector.hpp"
#include "platform/istring.hpp"

#include <cstddef>
#include <memory>

class StarDatabase {
  public:
    // What runs after the failure box has been closed; it must not return. The default ends the
    // process with std::exit. Tests install one that throws.
    using ExitHandler = void (*)(int exitCode);

    // Reads the file named by string 1002 from the current directory.
    StarDatabase();
    explicit StarDatabase(const IString& fileName);
    ~StarDatabase();
    StarDatabase(const StarDatabase&) = delete;
    StarDatabase& operator=(const StarDatabase&) = delete;

    int starCount() const { return starCount_; }
    const StarRecord* stars() const { return stars_; }
    // The unit vector of every star's position, in the order of stars(), made once at load.
    const UnitVector* starVectors() const { return starVectors_.get(); }
    // Ends with the point whose right ascension is -2.0; the loader made sure it is there.
    const FigurePoint* figurePoints() const { return figurePoints_; }
    int deepSkyCount() const { return deepSkyCount_; }
    const DeepSkyRecord* deepSkyObjects() const { return deepSkyObjects_; }
    // The unit vector of every deep-sky object's position, in the order of deepSkyObjects().
    const UnitVector* deepSkyVectors() const { return deepSkyVectors_.get(); }
    int nameCount() const { return nameCount_; }

    // Empty for an index outside 0..nameCount()-1.
    IString starName(int i) const;
    // The name, then " " and its second string when one follows it ("Sirius (Alpha CMa)").
    IString starDisplayName(int i) const;
    // Null for an index outside 0..nameCount()-1.
    const StarRecord* namedStar(int i) const;
    // The index in stars() of the star of name entry i; -1 for an index outside 0..nameCount()-1.
    int namedStarIndex(int i) const;

    // nullptr restores the default.
    static void setExitHandler(ExitHandler handler);

  private:
    void load(const IString& fileName);
    // The section header at `offset`; returns the section's length.
    std::size_t readSectionHeader(std::size_t offset) const;
    void checkSectionTag(const stardb::SectionHeader& header) const;
    void checkFigureList(std::size_t offset, std::size_t length) const;
    void readNameIndex(std::size_t offset, std::size_t length);
    void makeVectors();
    [[noreturn]] void fail(unsigned long messageId) const;

    std::unique_ptr<char[]> buffer_;
    const StarRecord* stars_ = nullptr;
    int starCount_ = 0;
    const FigurePoint* figurePoints_ = nullptr;
    int deepSkyCount_ = 0;
    const DeepSkyRecord* deepSkyObjects_ = nullptr;
    int nameCount_ = 0;
    const StarNameEntry* nameEntries_ = nullptr;
    const char* namePool_ = nullptr;
    // One past the name section: a name's second string is looked for only before it.
    const char* namePoolEnd_ = nullptr;
    std::size_t size_ = 0;
    std::unique_ptr<UnitVector[]> starVectors_;
    std::unique_ptr<UnitVector[]> deepSkyVectors_;
};
