#!/usr/bin/python3
# Reads PDF files as a strict reader does, with pypdf in strict mode: the
# file's index and trailer, every object it lists (each stream decoded) and
# every page's text. Prints one line per fault ("FILE: what"), nothing for a
# file read cleanly. Exits 0 when every file was read cleanly, 1 when one was
# not, 2 when pypdf is missing. With --text, prints the text of one file's
# pages as pypdf reads it instead.
#   pdf_strict_read.py FILE...
#   pdf_strict_read.py --text FILE
import logging
import sys
import warnings

try:
    import pypdf
    from pypdf.generic import IndirectObject, StreamObject
except ImportError:
    print("the Python module pypdf is missing: install the Debian package python3-pypdf (tools/install-deps.sh)")
    sys.exit(2)


class Faults(logging.Handler):
    """What pypdf only logs (a repaired index, a stream of the wrong length) is a fault too."""

    def __init__(self):
        super().__init__(logging.WARNING)
        self.seen = []

    def emit(self, record):
        self.seen.append(record.getMessage())


def read(path):
    faults = Faults()
    logging.getLogger("pypdf").addHandler(faults)
    try:
        with warnings.catch_warnings(record=True) as warned:
            warnings.simplefilter("always")
            reader = pypdf.PdfReader(path, strict=True)
            for generation, numbers in reader.xref.items():
                for number in numbers:
                    obj = reader.get_object(IndirectObject(number, generation, reader))
                    if obj is None:
                        faults.seen.append(f"object {number} {generation} cannot be read")
                    elif isinstance(obj, StreamObject):
                        obj.get_data()
            for index, page in enumerate(reader.pages):
                if not page.extract_text().strip():
                    faults.seen.append(f"page {index + 1} has no text")
        faults.seen += [str(w.message) for w in warned]
    except Exception as e:  # anything the reader refuses
        faults.seen.append(f"{type(e).__name__}: {e}")
    finally:
        logging.getLogger("pypdf").removeHandler(faults)
    return faults.seen


def main():
    if sys.argv[1:2] == ["--text"]:
        reader = pypdf.PdfReader(sys.argv[2], strict=True)
        print("\f".join(page.extract_text() for page in reader.pages))
        return
    clean = True
    for path in sys.argv[1:]:
        for fault in read(path):
            clean = False
            print(f"{path}: {fault}")
    sys.exit(0 if clean else 1)


if __name__ == "__main__":
    main()
