#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

// Property bags as byte arrays in variants and as files, and single values of
// a bag to and from files. A bag's saved image is what its SaveCompressed
// writes (the compressed container, or the plain stream when that is
// smaller); an empty bag's image is empty, and so is its byte array (Null)
// and its file. Reading never turns an unreadable image into an empty bag:
// a caller could save that over the stored one.
//
// The file routines raise Exception "<routine> <file> [<cause>]" as the
// byte and file helpers of foundation/codecs/bag_helpers_bytes.h do.

namespace korvane {

class IDataRegistryMultiValue;
class Variant;

/// The bag's saved image as a byte array; Null for no bag or an empty bag.
/// Raises Exception "ConfstoreToVariant [...]" when the bag cannot be saved.
KORVANE_API Variant ConfstoreToVariant(const std::shared_ptr<IDataRegistryMultiValue>& bag);

/// A bag rebuilt from a byte array; Null or Empty (no bag stored) gives a new
/// empty bag. An image the settings store rejects raises Exception
/// "VariantToConfstore [GetRegistryMultiValue Error (<code as 8 hex digits>).]"
/// and a variant of another kind "VariantToConfstore [<conversion error>]";
/// both are traced as well. Never answers null.
KORVANE_API std::shared_ptr<IDataRegistryMultiValue> VariantToConfstore(const Variant& value);

/// Writes the bag's saved image to a new file. Failure:
/// "SaveConfstoreToFile <file> [<cause>]".
KORVANE_API void SaveConfstoreToFile(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view fileName);

/// A bag rebuilt from a file's bytes (an empty file is an empty bag). Failure,
/// also for an image the settings store rejects:
/// "ReadConfstoreFromFile <file> [<cause>]". Never answers null.
KORVANE_API std::shared_ptr<IDataRegistryMultiValue> ReadConfstoreFromFile(std::string_view fileName);

/// A text value (type HD_SZ) of the bag without its NUL; true when there is
/// one. Otherwise the text is the default and the answer false (no bag, no
/// such value, another type, an unreadable value).
KORVANE_API bool ReadMultiValueString(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view name,
                                      std::string_view defaultText, std::string& text);

/// Stores a whole file as the binary value `name` of the bag, replacing a
/// value of that name; with deleteAfter the file is then deleted (not when the
/// value could not be stored). Failure: "Error Reading From <file> [<cause>]".
KORVANE_API void ReadFileIntoBinaryValue(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view name,
                                         std::string_view fileName, bool deleteAfter);

/// Writes the binary value `name` of the bag to a new file; when the bag has no
/// value of that name no file is made and nothing is raised. A value of another
/// type, or no bag, is a failure: "WriteBinaryMultiValueValueIntoFile <file>
/// [<cause>]".
KORVANE_API void WriteBinaryMultiValueValueIntoFile(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                                    std::string_view name, std::string_view fileName);

}  // namespace korvane
