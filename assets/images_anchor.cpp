// vexa_images holds nothing but its resource; this keeps the archive non-empty for linkers and
// generators that refuse a library without sources.
namespace vexa::images {
int anchor() { return 0; }
}
