#include "report/site_texts.h"

#include <cstring>

#include "base/ascii.h"
#include "report/html_escape.h"

namespace ornix {

void SiteTexts::add(uint32_t id, std::string_view site) {
  if (contains(id)) return;
  if (id >= index_.size()) index_.resize(size_t{id} + 1, 0);
  const size_t start = text_.size();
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

}  // namespace ornix
