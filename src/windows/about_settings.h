// The product's identity and the author's addresses as the About box and the read-me
// note show them.
#pragma once

namespace zellupo::about {

inline constexpr const char* kProductName = "Zellupo";
inline constexpr const char* kAuthorCaption = "Author";
inline constexpr const char* kAuthor = "Orrelby";
inline constexpr const char* kReleaseDate = "14 March 1999";
inline constexpr const char* kEmailAddress = "orrelby@example.org";
// The web site: the address the link shows, and the page it opens.
inline constexpr const char* kWebSiteCaption = "www.example.org/zellupo";
inline constexpr const char* kWebSiteUrl = "http://www.example.org/zellupo/index.html";

}  // namespace zellupo::about
