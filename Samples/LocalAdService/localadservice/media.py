"""The campaign's media, made at set-up from the seed file's descriptions: images (PNG, JPEG, WebP), HTML pages,
a video file, and OBJ models."""

import html
import math
import re
import struct

from PIL import Image, ImageDraw, ImageFont

SAFE_NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9._-]*$")
IMAGE_FORMATS = {"png": "PNG", "jpg": "JPEG", "jpeg": "JPEG", "webp": "WEBP"}
CONTENT_TYPES = {
    "png": "image/png",
    "jpg": "image/jpeg",
    "jpeg": "image/jpeg",
    "webp": "image/webp",
    "html": "text/html; charset=utf-8",
    "mp4": "video/mp4",
    "obj": "model/obj",
}


def check_name(name):
    if not SAFE_NAME.fullmatch(name) or ".." in name:
        raise ValueError(f"not a plain media file name: {name!r}")
    return name


def content_type(name):
    return CONTENT_TYPES.get(name.rpartition(".")[2].lower(), "application/octet-stream")


def _image(item):
    width, height = int(item["width"]), int(item["height"])
    picture = Image.new("RGB", (width, height), item.get("background", "#20242c"))
    draw = ImageDraw.Draw(picture)
    accent = item.get("accent", "#f0c419")
    stripe = max(2, height // 12)
    for top in range(0, height, stripe * 3):
        draw.rectangle((0, top, width, top + stripe - 1), fill=accent)
    border = max(2, min(width, height) // 40)
    draw.rectangle((0, 0, width - 1, height - 1), outline=accent, width=border)
    text = item.get("text", "")
    if text:
        font = ImageFont.load_default()
        box = draw.textbbox((0, 0), text, font=font)
        label = Image.new("RGBA", (box[2] - box[0] + 4, box[3] - box[1] + 4), (0, 0, 0, 0))
        ImageDraw.Draw(label).text((2 - box[0], 2 - box[1]), text, font=font, fill="#ffffff")
        scale = max(1, min(width * 3 // 4 // label.width, height // 3 // label.height))
        label = label.resize((label.width * scale, label.height * scale), Image.NEAREST)
        picture.paste(label, ((width - label.width) // 2, (height - label.height) // 2), label)
    return picture


def _html(item):
    title = html.escape(item.get("title", ""))
    text = html.escape(item.get("text", ""))
    return (
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title + "</title>"
        "<style>body{margin:0;background:#101418;color:#f5f5f5;font:28px sans-serif;display:flex;"
        "align-items:center;justify-content:center;height:100vh}</style></head>"
        "<body><div><h1>" + title + "</h1><p>" + text + "</p></div></body></html>\n"
    ).encode("utf-8")


def _box(kind, payload):
    return struct.pack(">I4s", 8 + len(payload), kind) + payload


def _video(item):
    # An ISO base media file with its file-type box, which is what a player checks before it opens one.
    file_type = _box(b"ftyp", b"isom" + struct.pack(">I", 0x200) + b"isomiso2avc1mp41")
    return file_type + _box(b"free", item.get("note", "VantoroSDK local ad service").encode("utf-8"))


def _cylinder(item):
    segments = int(item.get("segments", 24))
    radius = float(item.get("radius", 0.5))
    height = float(item.get("height", 1.5))
    lines = ["# VantoroSDK local ad service: a textured cylinder", f"mtllib {item['file'].rsplit('.', 1)[0]}.mtl"]
    for ring in (0.0, height):
        for index in range(segments + 1):
            angle = 2 * math.pi * index / segments
            lines.append(f"v {radius * math.cos(angle):.6f} {ring:.6f} {radius * math.sin(angle):.6f}")
    lines.append(f"v 0 0 0")
    lines.append(f"v 0 {height:.6f} 0")
    for ring in (0.0, 1.0):
        for index in range(segments + 1):
            lines.append(f"vt {index / segments:.6f} {0.1 + 0.8 * ring:.6f}")
    lines.append("vt 0.5 0.0")
    lines.append("vt 0.5 1.0")
    for index in range(segments + 1):
        angle = 2 * math.pi * index / segments
        lines.append(f"vn {math.cos(angle):.6f} 0 {math.sin(angle):.6f}")
    lines.append("vn 0 -1 0")
    lines.append("vn 0 1 0")
    ring = segments + 1
    bottom_centre, top_centre = 2 * ring + 1, 2 * ring + 2
    bottom_uv, top_uv = 2 * ring + 1, 2 * ring + 2
    down, up = ring + 1, ring + 2
    for index in range(1, segments + 1):
        a, b = index, index + 1
        c, d = index + ring, index + 1 + ring
        lines.append(f"f {a}/{a}/{a} {c}/{c}/{a} {d}/{d}/{b} {b}/{b}/{b}")
        lines.append(f"f {bottom_centre}/{bottom_uv}/{down} {a}/{a}/{down} {b}/{b}/{down}")
        lines.append(f"f {top_centre}/{top_uv}/{up} {d}/{d}/{up} {c}/{c}/{up}")
    return ("\n".join(lines) + "\n").encode("ascii")


def _material(item):
    name = item["file"].rsplit(".", 1)[0]
    return f"newmtl {name}\nKd 1 1 1\nmap_Kd {item['texture']}\n".encode("ascii")


def generate(items, directory):
    """Writes every described file into directory; returns the names written."""
    directory.mkdir(parents=True, exist_ok=True)
    written = []
    for item in items:
        name = check_name(item["file"])
        extension = name.rpartition(".")[2].lower()
        kind = item["kind"]
        if kind == "image":
            if extension not in IMAGE_FORMATS:
                raise ValueError(f"an image must be PNG, JPEG or WebP: {name}")
            _image(item).save(directory / name, IMAGE_FORMATS[extension], quality=85)
        elif kind == "html":
            (directory / name).write_bytes(_html(item))
        elif kind == "video":
            (directory / name).write_bytes(_video(item))
        elif kind == "model":
            check_name(item["texture"])
            (directory / name).write_bytes(_cylinder(item))
            material = f"{name.rsplit('.', 1)[0]}.mtl"
            (directory / material).write_bytes(_material(item))
            written.append(material)
        else:
            raise ValueError(f"unknown media kind {kind!r} for {name}")
        written.append(name)
    return written
