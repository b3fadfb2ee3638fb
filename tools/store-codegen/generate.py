#!/usr/bin/env python3
"""Generates typed accessor classes from an object model description (JSON).

derived mode:    for each entity, "<Class>Base.h" with class <Class>Base; the hand-written
                 <Class> (in <header-dir>/<Class>.h) derives from it and holds the operations.
                 A subentity's base derives from its parent's hand-written class.
standalone mode: for each entity, "<Class>.h" with the complete class (test models).
Both write "<Name>Entities.h/.cpp": relationship accessors, register<Name>Classes(), and
compiled<Name>Model(): the description itself as constant tables, which the store builds its
model from without reading the JSON text at run time.
"""
import argparse
import json
import os
import sys

RESERVED = {"entity", "objectID", "isValid", "isInserted", "isDeleted", "isUpdated", "hasChanges",
            "isFault", "retain", "release", "valueForKey", "setValueForKey", "changedKeys",
            "managedObjectContext", "entityName", "toOne", "toMany", "attributeValue"}

SCALARS = {
    "string": ("QString", "stringAttribute({k})", "v.isNull() ? QVariant() : QVariant(v)", "const QString &"),
    "int16": ("int", "int(integerAttribute({k}))", "QVariant(v)", "int "),
    "int32": ("int", "int(integerAttribute({k}))", "QVariant(v)", "int "),
    "int64": ("qint64", "integerAttribute({k})", "QVariant(v)", "qint64 "),
    "double": ("double", "doubleAttribute({k})", "QVariant(v)", "double "),
    "float": ("float", "float(doubleAttribute({k}))", "QVariant(v)", "float "),
    "bool": ("bool", "boolAttribute({k})", "QVariant(v)", "bool "),
    "date": ("QDateTime", "dateAttribute({k})", "v.isValid() ? QVariant(v) : QVariant()", "const QDateTime &"),
    "binary": ("QByteArray", "dataAttribute({k})", "v.isNull() ? QVariant() : QVariant(v)", "const QByteArray &"),
}
TRANSFORMED = {
    "ColorTransformer": ("QColor", "attributeValue({k}).value<QColor>()", "v.isValid() ? QVariant(v) : QVariant()", "const QColor &"),
    "ImageTransformer": ("QImage", "imageValue(attributeValue({k}))", "v.isNull() ? QVariant() : QVariant(v)", "const QImage &"),
}


CPP_KEYWORDS = {"alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class",
                "const", "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit",
                "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
                "mutable", "namespace", "new", "noexcept", "not", "nullptr", "operator", "or", "private",
                "protected", "public", "register", "return", "short", "signed", "sizeof", "static", "struct",
                "switch", "template", "this", "throw", "true", "try", "typedef", "typename", "union", "unsigned",
                "using", "virtual", "void", "volatile", "while", "xor"}


def fail(message):
    sys.stderr.write("store-codegen: %s\n" % message)
    sys.exit(1)


def setter(name):
    return "set" + name[0].upper() + name[1:]


def cap(name):
    return name[0].upper() + name[1:]


def load(path):
    with open(path, encoding="utf-8") as f:
        model = json.load(f)
    entities = model.get("entities", [])
    by_name = {}
    for e in entities:
        e.setdefault("class", e["name"])
        e.setdefault("attributes", [])
        e.setdefault("relationships", [])
        by_name[e["name"]] = e
    # Parents first; each entity's full member lists (inherited first) give the indexes.
    ordered, placed = [], set()
    while len(ordered) < len(entities):
        before = len(ordered)
        for e in entities:
            if e["name"] in placed:
                continue
            parent = e.get("parent")
            if parent and parent not in placed:
                if parent not in by_name:
                    fail("%s inherits from the unknown %s" % (e["name"], parent))
                continue
            ordered.append(e)
            placed.add(e["name"])
        if len(ordered) == before:
            fail("inheritance cycle")
    for e in ordered:
        parent = by_name.get(e.get("parent")) if e.get("parent") else None
        e["allAttributes"] = (parent["allAttributes"] if parent else []) + e["attributes"]
        e["allRelationships"] = (parent["allRelationships"] if parent else []) + e["relationships"]
        for member in e["attributes"] + e["relationships"]:
            if member["name"] in CPP_KEYWORDS:
                fail("%s.%s is a C++ keyword and cannot name an accessor" % (e["name"], member["name"]))
            if member["name"] in RESERVED:
                fail("%s.%s clashes with a member of every object" % (e["name"], member["name"]))
    return ordered, by_name


def c_string(text):
    """A C string literal holding `text` as UTF-8."""
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c in "\\\"?":
            out.append("\\" + c)
        elif 0x20 <= byte < 0x7f:
            out.append(c)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


ATTRIBUTE_TYPES = {"string": "String", "int16": "Integer16", "int32": "Integer32", "int64": "Integer64",
                   "double": "Double", "float": "Float", "bool": "Boolean", "date": "Date", "binary": "Binary",
                   "transformable": "Transformable"}
DELETE_RULES = {"nullify": "Nullify", "cascade": "Cascade", "noAction": "NoAction"}


def compiled_model(path, name):
    """The tables of compiled<Name>Model(), entities in the order the description declares them."""
    with open(path, encoding="utf-8") as f:
        model = json.load(f)
    ns = "platform::store::"
    # A namespace of the model's own: a unity build compiles several models' tables together.
    lines = ["namespace %s_tables {" % name, ""]
    entities = model.get("entities", [])
    for i, e in enumerate(entities):
        attributes = e.get("attributes", [])
        relationships = e.get("relationships", [])
        if attributes:
            lines.append("const %sCompiledModel::Attribute attributes%d[] = {" % (ns, i))
            for a in attributes:
                if a.get("type") not in ATTRIBUTE_TYPES:
                    fail("%s.%s has the unknown type %s" % (e.get("name"), a.get("name"), a.get("type")))
                kind, integer, real, text = "None", 0, 0.0, ""
                if "default" in a:
                    d = a["default"]
                    if isinstance(d, bool):
                        kind, integer = "Boolean", int(d)
                    elif isinstance(d, int):
                        if not -2 ** 63 <= d < 2 ** 63:
                            fail("%s.%s has a default outside 64 bits" % (e.get("name"), a.get("name")))
                        kind, integer = "Integer", d
                    elif isinstance(d, float) and d.is_integer() and -2.0 ** 63 <= d < 2.0 ** 63:
                        # Qt's JSON reader keeps a whole number as an integer, even written 4.0.
                        kind, integer = "Integer", int(d)
                    elif isinstance(d, float):
                        kind, real = "Double", d
                    elif isinstance(d, str):
                        kind, text = "String", d
                    else:
                        fail("%s.%s has a default that is no number, Boolean or string" % (e.get("name"), a.get("name")))
                lines.append("    {%s, %sAttributeType::%s, %s, %s, %sCompiledModel::DefaultKind::%s, %s, %s, %s, %s}," % (
                    c_string(a.get("name", "")), ns, ATTRIBUTE_TYPES[a["type"]],
                    "true" if a.get("optional", True) else "false", "true" if a.get("indexed", False) else "false",
                    ns, kind, "qint64(%dLL)" % integer if integer != -2 ** 63 else "qint64(-9223372036854775807LL - 1)",
                    repr(float(real)), c_string(text), c_string(a.get("transformer", ""))))
            lines.append("};")
        if relationships:
            lines.append("const %sCompiledModel::Relationship relationships%d[] = {" % (ns, i))
            for r in relationships:
                rule = r.get("deleteRule", "nullify")
                lines.append("    {%s, %s, %s, %s, %sDeleteRule::%s}," % (
                    c_string(r.get("name", "")), c_string(r.get("destination", "")), c_string(r.get("inverse", "")),
                    "true" if r.get("toMany", False) else "false", ns, DELETE_RULES.get(rule, "Nullify")))
            lines.append("};")
    if entities:
        lines.append("const %sCompiledModel::Entity entities[] = {" % ns)
        for i, e in enumerate(entities):
            attributes = e.get("attributes", [])
            relationships = e.get("relationships", [])
            lines.append("    {%s, %s, %s, %s, %s, %d, %s, %d}," % (
                c_string(e.get("name", "")), c_string(e.get("class", e.get("name", ""))), c_string(e.get("parent", "")),
                "true" if e.get("abstract", False) else "false",
                "attributes%d" % i if attributes else "nullptr", len(attributes),
                "relationships%d" % i if relationships else "nullptr", len(relationships)))
        lines.append("};")
    lines += ["", "} // namespace %s_tables" % name, "",
              "const %sCompiledModel &compiled%s()" % (ns, name), "{",
              "    static const %sCompiledModel model{%s, %s, %d};" % (
                  ns, c_string(str(model.get("version", ""))),
                  "%s_tables::entities" % name if entities else "nullptr", len(entities)),
              "    return model;", "}"]
    return lines


def attribute_index(e, name):
    return [a["name"] for a in e["allAttributes"]].index(name)


def relationship_index(e, name):
    return [r["name"] for r in e["allRelationships"]].index(name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--model", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--mode", choices=["derived", "standalone"], default="derived")
    parser.add_argument("--header-dir", default="")
    args = parser.parse_args()
    ordered, by_name = load(args.model)
    os.makedirs(args.output, exist_ok=True)
    derived = args.mode == "derived"

    def generated_class(e):
        return e["class"] + "Base" if derived else e["class"]

    def public_class(e):
        return e["class"]

    def public_header(e):
        if derived:
            return "%s/%s.h" % (args.header_dir, e["class"]) if args.header_dir else e["class"] + ".h"
        return e["class"] + ".h"

    files = {}
    for e in ordered:
        cls = generated_class(e)
        parent = by_name.get(e.get("parent")) if e.get("parent") else None
        base = public_class(parent) if parent else "platform::store::ManagedObject"
        lines = ["// Generated from %s; do not edit." % os.path.basename(args.model), "#pragma once", ""]
        lines.append('#include "%s"' % public_header(parent) if parent else '#include "platform/store/ManagedObject.h"')
        lines += ["", "#include <QByteArray>", "#include <QColor>", "#include <QDateTime>", "#include <QImage>",
                  "#include <QList>", "#include <QString>", "#include <QVariant>", ""]
        destinations = sorted({by_name[r["destination"]]["class"] for r in e["relationships"]
                               if r["destination"] in by_name})
        for d in destinations:
            lines.append("class %s;" % d)
        if destinations:
            lines.append("")
        lines.append("class %s : public %s" % (cls, base))
        lines.append("{")
        lines.append("public:")
        lines.append('    static QString entityName() { return QStringLiteral("%s"); }' % e["name"])
        lines.append("    // Attribute and relationship names, for predicates and sort keys: Key(Keys::name).")
        lines.append("    struct Keys")
        lines.append("    {")
        for m in e["allAttributes"] + e["allRelationships"]:
            lines.append('        static constexpr const char *%s = "%s";' % (m["name"], m["name"]))
        lines.append("    };")
        lines.append("")
        for a in e["attributes"]:
            k = attribute_index(e, a["name"])
            t = a["type"]
            if t == "transformable":
                tr = a.get("transformer", "ArchivedValueTransformer")
                if tr in TRANSFORMED:
                    cpp, get, put, param = TRANSFORMED[tr]
                else:
                    cpp = a.get("cppType", "QVariant")
                    if cpp == "QVariant":
                        get, put, param = "attributeValue({k})", "v", "const QVariant &"
                    else:
                        get, put, param = "attributeValue({k}).value<%s>()" % cpp, "QVariant::fromValue(v)", "const %s &" % cpp
            elif t in SCALARS:
                cpp, get, put, param = SCALARS[t]
            else:
                fail("%s.%s has the unknown type %s" % (e["name"], a["name"], t))
            lines.append("    %s %s() const { return %s; }" % (cpp, a["name"], get.format(k=k)))
            lines.append("    void %s(%sv) { setAttributeValue(%d, %s); }" % (setter(a["name"]), param, k, put))
        for r in e["relationships"]:
            d = by_name.get(r["destination"])
            if not d:
                fail("%s.%s points at the unknown %s" % (e["name"], r["name"], r["destination"]))
            dc = public_class(d)
            if r.get("toMany"):
                lines.append("    QList<platform::store::Ref<%s>> %s() const;" % (dc, r["name"]))
                lines.append("    int %sCount() const;" % r["name"])
                lines.append("    void add%sObject(%s *object);" % (cap(r["name"]), dc))
                lines.append("    void remove%sObject(%s *object);" % (cap(r["name"]), dc))
            else:
                lines.append("    platform::store::Ref<%s> %s() const;" % (dc, r["name"]))
                lines.append("    void %s(%s *object);" % (setter(r["name"]), dc))
                lines.append("    void %s(const platform::store::Ref<%s> &object) { %s(object.get()); }"
                             % (setter(r["name"]), dc, setter(r["name"])))
        lines.append("")
        lines.append("protected:")
        lines.append("    static QImage imageValue(const QVariant &v)")
        lines.append("    {")
        lines.append("        if (v.typeId() == QMetaType::QByteArray)")
        lines.append("            return QImage::fromData(v.toByteArray());")
        lines.append("        return v.value<QImage>();")
        lines.append("    }")
        lines.append("};")
        files[cls + ".h"] = "\n".join(lines) + "\n"

    umbrella = ["// Generated from %s; do not edit." % os.path.basename(args.model), "#pragma once", "",
                "// Registers every entity's class with the store, so fetched rows become typed objects.",
                "void register%sClasses();" % args.name, "",
                "namespace platform::store {", "struct CompiledModel;", "}", "",
                "// The model description, compiled: Model::fromCompiled(compiled%s())." % args.name,
                "const platform::store::CompiledModel &compiled%s();" % args.name, ""]
    files[args.name + "Entities.h"] = "\n".join(umbrella)

    src = ["// Generated from %s; do not edit." % os.path.basename(args.model),
           '#include "%sEntities.h"' % args.name, ""]
    for e in ordered:
        src.append('#include "%s"' % (public_header(e)))
    src += ['#include "platform/store/Model.h"', "", "using platform::store::Ref;", ""]
    for e in ordered:
        cls = generated_class(e)
        for r in e["relationships"]:
            k = relationship_index(e, r["name"])
            dc = public_class(by_name[r["destination"]])
            if r.get("toMany"):
                src.append("QList<Ref<%s>> %s::%s() const { return toManyAs<%s>(%d); }" % (dc, cls, r["name"], dc, k))
                src.append("int %s::%sCount() const { return toManyCount(%d); }" % (cls, r["name"], k))
                src.append("void %s::add%sObject(%s *object) { addToMany(%d, object); }" % (cls, cap(r["name"]), dc, k))
                src.append("void %s::remove%sObject(%s *object) { removeToMany(%d, object); }" % (cls, cap(r["name"]), dc, k))
            else:
                src.append("Ref<%s> %s::%s() const { return platform::store::ref_cast<%s>(toOne(%d)); }" % (dc, cls, r["name"], dc, k))
                src.append("void %s::%s(%s *object) { setToOne(%d, object); }" % (cls, setter(r["name"]), dc, k))
    src += ["", "void register%sClasses()" % args.name, "{"]
    for e in ordered:
        attrs = ", ".join('QStringLiteral("%s")' % a["name"] for a in e["allAttributes"])
        rels = ", ".join('QStringLiteral("%s")' % r["name"] for r in e["allRelationships"])
        if e.get("abstract"):
            factory = "nullptr"
        else:
            factory = "[]() -> platform::store::ManagedObject * { return new %s; }" % public_class(e)
        src.append('    platform::store::ClassRegistry::add(QStringLiteral("%s"), {%s, {%s}, {%s}});' % (e["name"], factory, attrs, rels))
    src.append("}")
    src.append("")
    src += compiled_model(args.model, args.name)
    files[args.name + "Entities.cpp"] = "\n".join(src) + "\n"

    for name, text in files.items():
        path = os.path.join(args.output, name)
        if not name.endswith("Entities.h") and not name.endswith("Entities.cpp"):
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() == text:
                        continue  # unchanged: keep the timestamp so nothing recompiles
            except FileNotFoundError:
                pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
