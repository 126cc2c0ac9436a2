<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Zizarir</name>
    <message>
        <source>Action</source>
        <translation>アクション</translation>
    </message>
    <message>
        <source>No books here</source>
        <translation>ここには本がありません</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>Select action</source>
        <translation>操作を選択</translation>
    </message>
    <message>
        <source>Start with saved position last</source>
        <translation>前回の本を続きから読む</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Start with saved position</source>
        <translation>続きから読む</translation>
    </message>
    <message>
        <source>Start new book</source>
        <translation>最初から読む</translation>
    </message>
    <message>
        <source>Page List</source>
        <translation>ページ一覧</translation>
    </message>
    <message>
        <source>help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>入力</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Bounce</source>
        <translation>バウンス</translation>
    </message>
    <message>
        <source>Scroll speed(1-100)</source>
        <translation>スクロール速度(1-100)</translation>
    </message>
    <message>
        <source>Hide status bar</source>
        <translation>ステータスバーを隠す</translation>
    </message>
    <message>
        <source>Move to top right</source>
        <translation>右上へ移動</translation>
    </message>
    <message>
        <source>Keep scale</source>
        <translation>倍率を保持</translation>
    </message>
    <message>
        <source>Button size(48-160)</source>
        <translation>ボタンサイズ(48-160)</translation>
    </message>
    <message>
        <source>Left button is next</source>
        <translation>左ボタンで次へ</translation>
    </message>
    <message>
        <source>Fit Screen</source>
        <translation>画面に合わせる</translation>
    </message>
    <message>
        <source>Gravity page slide</source>
        <translation>傾けてページ送り</translation>
    </message>
    <message>
        <source>Button page slide</source>
        <translation>ボタンでページ送り</translation>
    </message>
    <message>
        <source>Swipe page slide</source>
        <translation>スワイプでページ送り</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>The help text could not be read.</source>
        <translation>ヘルプを読み込めませんでした。</translation>
    </message>
    <message>
        <source>This book cannot be shown.</source>
        <translation>この本は表示できません。</translation>
    </message>
    <message>
        <source>This page cannot be shown.</source>
        <translation>このページは表示できません。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>読書</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>ページ番号</translation>
    </message>
    <message>
        <source>Slide pages</source>
        <translation>ページをスライド</translation>
    </message>
    <message>
        <source>Offer the next book</source>
        <translation>次の本を表示</translation>
    </message>
    <message>
        <source>Keep screen on</source>
        <translation>画面を消さない</translation>
    </message>
    <message>
        <source>Natural page order</source>
        <translation>ページを数の順に並べる</translation>
    </message>
    <message>
        <source>Panel by panel</source>
        <translation>コマごとに読む</translation>
    </message>
    <message>
        <source>Left to right</source>
        <translation>左から右へ読む</translation>
    </message>
    <message>
        <source>Split wide pages</source>
        <translation>横長のページを分ける</translation>
    </message>
    <message>
        <source>Crop margins</source>
        <translation>余白を切り取る</translation>
    </message>
    <message>
        <source>Two pages in landscape</source>
        <translation>横向きで見開き表示</translation>
    </message>
    <message>
        <source>Reading left to right</source>
        <translation>左から右へ読む本</translation>
    </message>
    <message>
        <source>Reading right to left</source>
        <translation>右から左へ読む本</translation>
    </message>
    <message>
        <source>Page thumbnails</source>
        <translation>ページの縮小画像</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>次: %1</translation>
    </message>
    <message>
        <source>Read next</source>
        <translation>次を読む</translation>
    </message>
    <message>
        <source>Back to list</source>
        <translation>一覧に戻る</translation>
    </message>
    <message>
        <source>Folder %1 not found</source>
        <translation>フォルダ %1 が見つかりません</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>フォルダを作成</translation>
    </message>
    <message>
        <source>Choose folder…</source>
        <translation>フォルダを選択…</translation>
    </message>
</context>
</TS>
