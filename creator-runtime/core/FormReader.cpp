/*
 * Turns the text of a form into a tree of objects, properties and values by recursive descent,
 * looking one token ahead. ReadFormText checks the size of the text and hands it to a parser made
 * for that one call, whose ReadRoot starts the descent. ReadObject and ReadValue call themselves
 * for nested parts, and both are bounded by a shared depth and node count. Each reading method
 * starts with its first token current and leaves the token after its part current, so the methods
 * can follow one another without further steps.
 */
#include "FormReader.h"

#include "FormTokenizer.h"
#include "IniText.h"

namespace {

// A recursive-descent parser over the tokenizer. The current token is the
// first one not yet consumed.
class TParser {
public:
    TParser(const std::string& text, const std::vector<std::string>& knownClasses)
        : FTokens(text), FKnownClasses(knownClasses) {}

    std::unique_ptr<TFormObject> ReadRoot() {
        // Nothing is current until this first Next, so it has to come before every look at
        // Token().
        FTokens.Next();
        if (!IsObjectKeyword()) FTokens.Fail("'object' expected");
        std::unique_ptr<TFormObject> root = ReadObject();
        if (Token().Kind != TFormToken::End) FTokens.Fail("Text after the last 'end'");
        return root;
    }

private:
    const TFormToken& Token() const { return FTokens.Current(); }

    bool IsObjectKeyword() const {
        return Token().IsWord("object") || Token().IsWord("inherited") || Token().IsWord("inline");
    }

    // One more level of nesting for the life of the object, and one more
    // node of the tree.
    class TLevel {
    public:
        // Depth bounds the recursion and so the use of the stack; exactly kMaxFormNesting levels
        // still pass. A root whose property is a list of numbers reaches depth 3: the object, the
        // list, the number.
        explicit TLevel(TParser& p) : FParser(p) {
            if (++FParser.FDepth > kMaxFormNesting)
                FParser.FTokens.Fail("Nested more than " + std::to_string(kMaxFormNesting) + " levels deep");
            FParser.AddNode();
        }
        // Only the depth goes back down. FNodes keeps growing, so many shallow siblings are
        // bounded too.
        ~TLevel() { --FParser.FDepth; }
        // A copy would lower the depth a second time when it is destroyed.
        TLevel(const TLevel&) = delete;
        TLevel& operator=(const TLevel&) = delete;

    private:
        TParser& FParser;
    };

    void AddNode() {
        if (++FNodes > kMaxFormNodes)
            FTokens.Fail("More than " + std::to_string(kMaxFormNodes) + " objects and values");
    }

    std::string ExpectIdentifier(const char* what) {
        if (Token().Kind != TFormToken::Identifier) FTokens.Fail(std::string(what) + " expected");
        std::string s = Token().Text;
        FTokens.Next();
        return s;
    }

    void Expect(char c) {
        if (!Token().IsChar(c)) FTokens.Fail(std::string("'") + c + "' expected");
        FTokens.Next();
    }

    // "[n]" after an object header or a collection item: the order of an
    // inherited object, not a property; read and dropped.
    void SkipOrderModifier() {
        if (!Token().IsChar('[')) return;
        FTokens.Next();
        if (Token().Kind != TFormToken::Integer) FTokens.Fail("Integer expected");
        FTokens.Next();
        Expect(']');
    }

    // An empty list of known classes turns the check off and accepts every name.
    bool KnownClass(const std::string& name) const {
        if (FKnownClasses.empty()) return true;
        for (const std::string& c : FKnownClasses)
            if (initext::SameText(c, name)) return true;
        return false;
    }

    // The current token is object, inherited or inline.
    std::unique_ptr<TFormObject> ReadObject() {
        const TLevel level(*this);
        auto obj = std::make_unique<TFormObject>();
        obj->Line = Token().Line;
        obj->Keyword = Token().IsWord("object")      ? TFormObject::Object
                       : Token().IsWord("inherited") ? TFormObject::Inherited
                                                     : TFormObject::Inline;
        FTokens.Next();
        // Kept now because the token will have moved past the header when the class is checked,
        // and the error should name the header's line.
        const int classLine = Token().Line;
        obj->ClassName = ExpectIdentifier("Class name");
        if (Token().IsChar(':')) {
            FTokens.Next();
            // The first identifier is taken for the class until a colon shows it was the name:
            // "object A: TB" gives Name A and ClassName TB, while "object TB" leaves Name empty.
            obj->Name = obj->ClassName;
            obj->ClassName = ExpectIdentifier("Class name");
        }
        if (!KnownClass(obj->ClassName)) throw EFormReadError(classLine, "Class " + obj->ClassName + " not found");
        SkipOrderModifier();
        while (!Token().IsWord("end") && !IsObjectKeyword()) obj->Properties.push_back(ReadProperty());
        // Properties must come before nested objects: once a child has been read, anything but
        // another object or 'end' is an error.
        while (!Token().IsWord("end")) {
            if (!IsObjectKeyword()) FTokens.Fail("'end' expected");
            obj->Children.push_back(ReadObject());
        }
        FTokens.Next();
        return obj;
    }

    TFormProperty ReadProperty() {
        TFormProperty p;
        p.Line = Token().Line;
        // Stops the loops that read properties until 'end' when the text runs out first.
        if (Token().Kind == TFormToken::End) FTokens.Fail("'end' expected");
        p.Name = ExpectIdentifier("Property name");
        Expect('=');
        p.Value = ReadValue();
        return p;
    }

    TFormValue ReadValue() {
        const TLevel level(*this);
        TFormValue v;
        // A reference to the tokenizer's token, so each case copies what it needs before calling
        // Next. The Char case consumes nothing, which lets the bracket tests below still use it.
        const TFormToken& t = Token();
        switch (t.Kind) {
            case TFormToken::Integer:
                v.Kind = TFormValue::Integer;
                v.Int = t.Int;
                FTokens.Next();
                return v;
            case TFormToken::Float:
                v.Kind = TFormValue::Float;
                v.Real = t.Real;
                FTokens.Next();
                return v;
            case TFormToken::Identifier:
                v.Kind = TFormValue::Identifier;
                v.Text = t.Text;
                FTokens.Next();
                return v;
            case TFormToken::String: ReadStrings(v); return v;
            case TFormToken::End: FTokens.Fail("Property value expected");
            case TFormToken::Char: break;
        }
        if (t.IsChar('[')) {
            ReadSet(v);
        } else if (t.IsChar('(')) {
            // List values stand side by side without commas: "(1 2)" gives two Items. A list that
            // is never closed ends in ReadValue's error for the end of the text.
            v.Kind = TFormValue::List;
            FTokens.Next();
            while (!Token().IsChar(')')) v.Items.push_back(ReadValue());
            FTokens.Next();
        } else if (t.IsChar('<')) {
            ReadCollection(v);
        } else if (t.IsChar('{')) {
            v.Kind = TFormValue::Binary;
            // Called with '{' still current, unlike the other brackets, which are stepped over
            // with Next first: ReadBinary takes over the reading from here. The Next after it
            // moves on to the token behind the value.
            FTokens.ReadBinary(v.Bytes, kMaxFormBinaryBytes);
            FTokens.Next();
        } else {
            FTokens.Fail("Invalid property value");
        }
        return v;
    }

    // 'a' + 'b' + ...: one string.
    void ReadStrings(TFormValue& v) {
        v.Kind = TFormValue::String;
        v.Text = Token().Text;
        // The loop's own Next leaves the first token that is not '+' current, as the callers
        // expect.
        while (FTokens.Next().IsChar('+')) {
            if (FTokens.Next().Kind != TFormToken::String) FTokens.Fail("String expected after '+'");
            // Checked before appending, so joining pieces never makes a string longer than the
            // limit.
            if (v.Text.size() + Token().Text.size() > kMaxFormTextBytes) FTokens.Fail("String too long");
            v.Text += Token().Text;
        }
    }

    void ReadSet(TFormValue& v) {
        v.Kind = TFormValue::Set;
        FTokens.Next();
        // The empty set is handled apart because the loop demands an element on each pass; for the
        // same reason "[a,]" is refused.
        if (Token().IsChar(']')) {
            FTokens.Next();
            return;
        }
        for (;;) {
            // Set elements are built here and not by ReadValue, so they have to be counted as
            // nodes here.
            AddNode();
            TFormValue item;
            if (Token().Kind == TFormToken::Identifier) {
                item.Kind = TFormValue::Identifier;
                item.Text = Token().Text;
            } else if (Token().Kind == TFormToken::Integer) {
                item.Kind = TFormValue::Integer;
                item.Int = Token().Int;
            } else {
                FTokens.Fail("Set element expected");
            }
            v.Items.push_back(std::move(item));
            FTokens.Next();
            if (Token().IsChar(']')) break;
            Expect(',');
        }
        FTokens.Next();
    }

    // Each item becomes one property list in Elements: "<item A = 1 end item end>" gives two, the
    // second empty.
    void ReadCollection(TFormValue& v) {
        v.Kind = TFormValue::Collection;
        FTokens.Next();
        while (!Token().IsChar('>')) {
            if (!Token().IsWord("item")) FTokens.Fail("'item' expected");
            FTokens.Next();
            SkipOrderModifier();
            std::vector<TFormProperty> props;
            while (!Token().IsWord("end")) props.push_back(ReadProperty());
            FTokens.Next();
            v.Elements.push_back(std::move(props));
        }
        FTokens.Next();
    }

    TFormTokenizer FTokens;
    // Only a reference: the caller's list must outlive the parser, as it does in ReadFormText.
    const std::vector<std::string>& FKnownClasses;
    int FDepth = 0;
    size_t FNodes = 0;
};

}  // namespace

std::unique_ptr<TFormObject> ReadFormText(const std::string& text, const std::vector<std::string>& knownClasses) {
    if (text.size() > kMaxFormTextBytes)
        throw EFormReadError(1, "The form text is larger than " + std::to_string(kMaxFormTextBytes >> 20) + " MB");
    TParser parser(text, knownClasses);
    return parser.ReadRoot();
}
