// SiteTexts: the forms of the visited sites that the detail pages print and
// sort by, each made once per report instead of once per row: the escaped
// text, the folded text and whether the site may be linked. Owns those
// texts; which sites a page lists, and in which order, is detail_page's.
#ifndef ORNIX_REPORT_SITE_TEXTS_H_
#define ORNIX_REPORT_SITE_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ornix {

// The forms of one site. The views point into the SiteTexts that made them
// and stay valid until its next add().
struct SiteText {
  std::string_view shown;      // htmlEscaped, up to the first NUL byte of the site
  std::string_view folded;     // ASCII letters lowered, the whole site
  size_t foldedBeforeNul = 0;  // the size of `folded` up to its first NUL byte
  bool safeLink = false;       // isSafeSiteLink
};

class SiteTexts {
 public:
  SiteTexts() = default;
  SiteTexts(const SiteTexts&) = delete;
  SiteTexts& operator=(const SiteTexts&) = delete;

  // Makes the forms of the site `id` from its text `site` (below 4 GiB),
  // unless that id has them already. Ids are small numbers (a store's site
  // ids, or positions in a list).
  void add(uint32_t id, std::string_view site);
  bool contains(uint32_t id) const { return id < index_.size() && index_[id] != 0; }

  // The forms of an id that was added.
  SiteText operator[](uint32_t id) const;
  // Ask the processor to fetch where the forms of an added id lie, and then
  // the forms themselves, for an operator[] a little later: the pages read
  // them in no order of memory.
  void prefetchPlace(uint32_t id) const { __builtin_prefetch(index_.data() + id); }
  void prefetch(uint32_t id) const { __builtin_prefetch(text_.data() + index_[id] - 1); }

  // Gives every id added so far its rank: the sites in ascending byte-wise
  // order of their folded texts up to the first NUL byte, equal texts of
  // equal rank. Ids added later have none until the next call.
  void rankByFoldedText();
  bool ranked(uint32_t id) const { return id < ranks_.size() && ranks_[id] != kUnranked; }
  // The rank of a ranked id.
  uint32_t rank(uint32_t id) const { return ranks_[id]; }

 private:
  // Each site's forms lie together in text_, so that a page touches one
  // place per site: a Header, the shown text, the folded text.
  struct Header {
    uint32_t shownSize;
    uint32_t foldedSize;
    uint32_t foldedBeforeNul;
    uint32_t safeLink;
  };
  static constexpr uint32_t kUnranked = UINT32_MAX;
  std::string text_;
  std::vector<size_t> index_;    // by id: where its Header starts in text_, plus one; 0: none
  std::vector<uint32_t> ranks_;  // by id
};

}  // namespace ornix

#endif  // ORNIX_REPORT_SITE_TEXTS_H_
