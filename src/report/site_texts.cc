/*
 * Packs the forms of each site into one growing string and finds them through an index by id.
 * add() appends a header and both texts, operator[] reads them back as views, and
 * rankByFoldedText() sorts the ids by those views, so it has to run after the sites are added.
 */
#include "report/site_texts.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "report/html_escape.h"

namespace ornix {

void SiteTexts::add(uint32_t id, std::string_view site) {
  // `site` must not point into text_, as the appends below can move that buffer.
  if (contains(id)) return;
  if (id >= index_.size()) index_.resize(size_t{id} + 1, 0);
  const size_t start = text_.size();
  // Stored one too high so that 0 can mean none: the first site starts at 0 and is stored as 1.
  index_[id] = start + 1;
  text_.append(sizeof(Header), '\0');
  const std::string_view beforeNul = site.substr(0, site.find('\0'));
  appendHtmlEscaped(text_, beforeNul);
  Header header{};
  header.shownSize = static_cast<uint32_t>(text_.size() - start - sizeof header);
  header.foldedSize = static_cast<uint32_t>(site.size());
  header.foldedBeforeNul = static_cast<uint32_t>(beforeNul.size());
  header.safeLink = isSafeSiteLink(site) ? 1 : 0;
  const size_t folded = text_.size();
  text_ += site;
  foldInPlace(text_.data() + folded, site.size());
  std::memcpy(text_.data() + start, &header, sizeof header);
}

SiteText SiteTexts::operator[](uint32_t id) const {
  const char* at = text_.data() + index_[id] - 1;
  Header header;
  std::memcpy(&header, at, sizeof header);
  at += sizeof header;
  return {std::string_view(at, header.shownSize),
          std::string_view(at + header.shownSize, header.foldedSize), header.foldedBeforeNul,
          header.safeLink != 0};
}

void SiteTexts::rankByFoldedText() {
  std::vector<uint32_t> ids;
  for (uint32_t id = 0; id < index_.size(); ++id) {
    if (index_[id] != 0) ids.push_back(id);
  }
  const auto sortText = [this](uint32_t id) {
    const SiteText text = (*this)[id];
    return text.folded.substr(0, text.foldedBeforeNul);
  };
  std::sort(ids.begin(), ids.end(),
            [&sortText](uint32_t a, uint32_t b) { return sortText(a) < sortText(b); });
  ranks_.assign(index_.size(), kUnranked);
  uint32_t rank = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    // The folded texts "a", "a/", "a/", "b/" get the ranks 0, 1, 1, 2, in whatever order the
    // unstable sort leaves the equal ones.
    if (i > 0 && sortText(ids[i - 1]) != sortText(ids[i])) ++rank;
    ranks_[ids[i]] = rank;
  }
}

}  // namespace ornix
