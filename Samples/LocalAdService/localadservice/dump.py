"""What the game reported, read back from the store, as JSON-ready data or as text."""

import json


def _rows(store, sql, parameters=()):
    return [dict(row) for row in store.query(sql, parameters)]


def collect(store):
    reports = _rows(store, "SELECT report_id, at, game_id, user_id, signature_valid, repeated_samples"
                           " FROM engagement_reports ORDER BY report_id")
    for report in reports:
        report["signature_valid"] = bool(report["signature_valid"])
        records = _rows(
            store,
            "SELECT r.record_id, r.kind, r.view_id, s.placement_id, s.item_id, s.shown,"
            " r.served_view AS known_view FROM engagement_records r"
            " LEFT JOIN serves s ON s.view_id = r.view_id COLLATE NOCASE AND s.kind = r.kind"
            " WHERE r.report_id = ? ORDER BY r.position",
            (report["report_id"],),
        )
        for record in records:
            record["known_view"] = bool(record["known_view"])
            record["samples"] = _rows(
                store,
                "SELECT time_in_milliseconds, angle_view, screen_coverage_percentage FROM engagement_samples"
                " WHERE record_id = ? ORDER BY position",
                (record.pop("record_id"),),
            )
        report["records"] = records
    serves = _rows(store, "SELECT * FROM serves ORDER BY at, rowid")
    for serve in serves:
        serve["signals"] = json.loads(serve["signals"]) if serve["signals"] else None
    return {
        "logins": [
            {**row, "succeeded": bool(row["succeeded"])}
            for row in _rows(store, "SELECT at, game_id, user_id, login_name, succeeded FROM logins ORDER BY login_id")
        ],
        "serves": serves,
        "ad_views": [
            {**row, "impression_recorded": bool(row["impression_recorded"])}
            for row in _rows(store, "SELECT at, view_id, viewed_duration_in_seconds, impression_recorded"
                                    " FROM ad_views ORDER BY ad_view_id")
        ],
        "offer_claims": _rows(store, "SELECT at, ad_offer_id, user_id FROM offer_claims ORDER BY claim_id"),
        "engagement_reports": reports,
        "requests": _rows(store, "SELECT at, method, path, operation, status, fault, outcome, milliseconds"
                                 " FROM requests ORDER BY request_id"),
    }


def as_text(data):
    lines = []

    def section(title, rows, render):
        lines.append(f"{title} ({len(rows)})")
        lines.extend("  " + render(row) for row in rows)
        lines.append("")

    section("Logins", data["logins"], lambda row: f"{row['at']}  {row['login_name']}  "
            f"{'user ' + row['user_id'] if row['succeeded'] else 'refused'}")
    section("Serves", data["serves"], lambda row: f"{row['at']}  {row['operation']:<23} {row['kind']:<14} "
            f"{row['placement_id']}  {row['item_id']}  {row['shown']}  view {row['view_id']}")
    section("Ad views", data["ad_views"], lambda row: f"{row['at']}  view {row['view_id']}  "
            f"{row['viewed_duration_in_seconds']} s  impression {'yes' if row['impression_recorded'] else 'no'}")
    section("Offer claims", data["offer_claims"], lambda row: f"{row['at']}  {row['ad_offer_id']}  "
            f"user {row['user_id']}")
    unknown = sum(len(record["samples"]) for report in data["engagement_reports"] for record in report["records"]
                  if not record["known_view"])
    repeated = sum(report["repeated_samples"] for report in data["engagement_reports"])
    lines.append(f"Engagement reports ({len(data['engagement_reports'])}; {unknown} samples under views never "
                 f"served; {repeated} samples received again, ignored)")
    for report in data["engagement_reports"]:
        lines.append(f"  report {report['report_id']}  {report['at']}  user {report['user_id'] or '-'}  "
                     f"signature {'valid' if report['signature_valid'] else 'INVALID'}  "
                     f"{report['repeated_samples']} repeated samples ignored")
        for record in report["records"]:
            where = f"{record['placement_id']}  {record['shown']}" if record["known_view"] else "unknown view"
            lines.append(f"    {record['kind']:<14} view {record['view_id'] or '(none)'}  {where}  "
                         f"{len(record['samples'])} samples")
            for sample in record["samples"]:
                angle = f"  angle {sample['angle_view']}" if sample["angle_view"] is not None else ""
                lines.append(f"      {sample['time_in_milliseconds']:>9} ms  coverage "
                             f"{sample['screen_coverage_percentage']}{angle}")
    lines.append("")
    failed = [row for row in data["requests"] if row["fault"] or row["status"] >= 400 or row["outcome"] != "ok"]
    section("Requests that failed or were refused", failed, lambda row: f"{row['at']}  {row['method']} "
            f"{row['path']}  {row['operation'] or '-'}  {row['status'] or '-'}  {row['outcome']}"
            + (f"  fault {row['fault']}" if row["fault"] else ""))
    return "\n".join(lines)
